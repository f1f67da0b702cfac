/*
 * Maps each level-screen class name to the level key it uses and to a factory that constructs that
 * screen for a level of the game screen. The table is built once, on the first call to entries.
 * find searches it in order and returns the first entry with the name, and create throws an
 * Exception naming both class and level when nothing matches. Hidden-object scenes come from a
 * list macro and take their key from their own level_key, while mini-games are listed by hand.
 * Level keys repeat across entries, so only class names serve as lookup keys.
 */
#include "ho_game/flow/LevelRegistry.h"

#include "ho_game/minigames/CastlePhotosLevelScreen.h"
#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"
#include "ho_game/minigames/DNA1LevelScreen.h"
#include "ho_game/minigames/DNA2LevelScreen.h"
#include "ho_game/minigames/DNA3LevelScreen.h"
#include "ho_game/minigames/DNA4LevelScreen.h"
#include "ho_game/minigames/ExcavationsDifferencesLevelScreen.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/FontainDifferencesLevelScreen.h"
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"
#include "ho_game/minigames/LADifferencesLevelScreen.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/LondonPhotosLevelScreen.h"
#include "ho_game/minigames/MaltaLetterPuzzleLevelScreen.h"
#include "ho_game/minigames/MaltaPhotosLevelScreen.h"
#include "ho_game/minigames/PelmarinLetterPuzzleLevelScreen.h"
#include "ho_game/minigames/PhotosLevelScreen.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/TicketPuzzleLevelScreen.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/Exception.h"

namespace kq::ho_game {

namespace {

// Adapts each screen's constructor to the single factory signature used by the table and returns
// the screen as a SimpleGameLevelScreen; Screen must be constructible from these three arguments.
template <class Screen>
std::shared_ptr<SimpleGameLevelScreen> make(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                            GameScreen* game_screen)
{
    return std::make_shared<Screen>(context, level_name, game_screen);
}

} // namespace

const std::vector<LevelRegistry::Entry>& LevelRegistry::entries()
{
    // A function-local static, initialised once on first use (thread-safe since C++11) and
    // returned by reference. The macro stringizes each scene class so its table name matches the
    // class's spelling. Photos, letter-puzzle and DNA entries share keys, such as photos_level_0
    // three times.
    static const std::vector<Entry> table = {
        // Hidden-object scenes.
#define KQ_SCENE_ENTRY(Class) {#Class, Class::level_key, &make<Class>},
        KQ_FOR_EACH_SCENE_SCREEN(KQ_SCENE_ENTRY)
#undef KQ_SCENE_ENTRY
        // Mini-games.
        {"TicketPuzzleLevelScreen", "puzzle_level_0", make<TicketPuzzleLevelScreen>},
        {"RoundLevelScreen", "round_level_0", make<RoundLevelScreen>},
        {"LADifferencesLevelScreen", "differences_level_2", make<LADifferencesLevelScreen>},
        {"StatueLevelScreen", "statue_level_0", make<StatueLevelScreen>},
        {"DNA1LevelScreen", "dna_level_1", make<DNA1LevelScreen>},
        {"HalvardPaintingLevelScreen", "painting_level_1", make<HalvardPaintingLevelScreen>},
        {"PhotosLevelScreen", "photos_level_0", make<PhotosLevelScreen>},
        {"FifteensLevelScreen", "fifteens_level_0", make<FifteensLevelScreen>},
        {"ExcavationsDifferencesLevelScreen", "differences_level_1", make<ExcavationsDifferencesLevelScreen>},
        {"PelmarinLetterPuzzleLevelScreen", "puzzle_level_1", make<PelmarinLetterPuzzleLevelScreen>},
        {"LondonPhotosLevelScreen", "photos_level_0", make<LondonPhotosLevelScreen>},
        {"DNA2LevelScreen", "dna_level_2", make<DNA2LevelScreen>},
        {"CrusadersPaintingLevelScreen", "painting_level_0", make<CrusadersPaintingLevelScreen>},
        {"FontainDifferencesLevelScreen", "differences_level_0", make<FontainDifferencesLevelScreen>},
        {"LetterLevelScreen", "letter_level_0", make<LetterLevelScreen>},
        {"YachtMinigameLevelScreen", "yacht_minigame", make<YachtMinigameLevelScreen>},
        {"MaltaLetterPuzzleLevelScreen", "puzzle_level_1", make<MaltaLetterPuzzleLevelScreen>},
        {"MaltaPhotosLevelScreen", "malta_photos_level", make<MaltaPhotosLevelScreen>},
        {"DNA3LevelScreen", "dna_level_3", make<DNA3LevelScreen>},
        {"CastlePhotosLevelScreen", "photos_level_0", make<CastlePhotosLevelScreen>},
        {"DNA4LevelScreen", "dna_level_3", make<DNA4LevelScreen>},
    };
    return table;
}

// Linear search in table order; returns nullptr when no entry has the name, which create turns
// into an exception.
const LevelRegistry::Entry* LevelRegistry::find(const std::string& class_name)
{
    for (const Entry& entry : entries()) {
        if (class_name == entry.class_name) {
            return &entry;
        }
    }
    return nullptr;
}

std::shared_ptr<SimpleGameLevelScreen> LevelRegistry::create(const std::string& class_name,
                                                           user_interface::UserInterfaceContext* context,
                                                           const std::string& level_name, GameScreen* game_screen)
{
    const Entry* entry = find(class_name);
    if (entry == nullptr) {
        throw Exception(ExceptionMessage("No level screen class is named {0} (level {1})",
                                         ExceptionArgument::text(class_name), ExceptionArgument::text(level_name)));
    }
    // The factory receives the caller's context, level name and game screen unchanged and returns
    // a new screen each call.
    return entry->factory(context, level_name, game_screen);
}

} // namespace kq::ho_game

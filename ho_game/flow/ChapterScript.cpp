/*
 * Holds the game's chapter tables as code and installs a chapter into the game screen.
 * make_chapters builds five chapters of five levels each; a level gives its name, a slot string,
 * the screen classes that make it up and the levels it requires, and each cutscene is tied to a
 * level and a moment. make_universal_chapter lists one level per screen class, with no slot or
 * prerequisites. chapter and universal_chapter build their tables once in function-local statics
 * and return references into them; run then registers the screens, appends prerequisites and files
 * cutscenes on the game screen.
 */
#include "ho_game/flow/ChapterScript.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/LevelRegistry.h"
#include "kq/Exception.h"

namespace kq::ho_game {

namespace {

using Moment = ChapterScript::Moment;

// Layout and animation share the cutscene's name.
ChapterScript::Cutscene cutscene(const std::string& level, Moment moment, const std::string& name,
                                 const std::string& location_music, const std::string& cutscene_music,
                                 const std::string& journal_key, bool has_continue_button)
{
    // The level and moment only decide where run files the description; the continue flag goes
    // third to the description.
    return {level, moment,
            ScenarioDescription(name, name, has_continue_button, location_music, cutscene_music, journal_key)};
}

std::vector<ChapterScript> make_chapters()
{
    // Exactly five chapters; chapter() rejects any index outside 0-4.
    std::vector<ChapterScript> chapters(5);
    // Each entry: level name, slot, the screen classes registered for it in order, and its
    // prerequisite levels; e.g. level_4 lists both level_2 and level_3, and level_1 lists none.
    chapters[0].m_levels = {
        {"level_1", "1", {"TerminalHOLevelScreen", "TicketPuzzleLevelScreen"}, {}},
        {"level_2", "2", {"LA1HOLevelScreen", "RoundLevelScreen"}, {"level_1"}},
        {"level_3", "3", {"LADifferencesLevelScreen"}, {"level_1"}},
        {"level_4", "4", {"GarageHOLevelScreen", "StatueLevelScreen"}, {"level_2", "level_3"}},
        {"level_5", "5", {"DNA1LevelScreen"}, {"level_4"}},
    };
    // Arguments: level, moment, name, location music, cutscene music, journal key and the continue
    // flag; e.g. cutscene2 follows level_1 without a continue button, so per the cutscene screen
    // it ends on its own.
    chapters[0].m_cutscenes = {
        cutscene("level_1", Moment::after, "cutscene2", "terminal_0.ogg", "cutscene_1.ogg", "ferrandi", false),
        cutscene("level_2", Moment::after, "cutscene3", "room_0.ogg", "cutscene_0.ogg", "grail", true),
        cutscene("level_4", Moment::after, "cutscene4", "street_0.ogg", "cutscene_1.ogg", "", false),
        cutscene("level_5", Moment::after, "cutscene5", "room_0.ogg", "cutscene_0.ogg", "quorins", true),
    };
    chapters[1].m_levels = {
        {"level_6", "1", {"HalvardPaintingLevelScreen"}, {}},
        {"level_7", "2", {"PhotosLevelScreen"}, {"level_6"}},
        {"level_8", "3", {"Colombia2HOLevelScreen", "ColombiaPictureHOLevelScreen"}, {"level_6"}},
        {"level_9", "4", {"Colombia3HOLevelScreen"}, {"level_7", "level_8"}},
        {"level_10", "5", {"Colombia1HOLevelScreen", "FifteensLevelScreen"}, {"level_9"}},
    };
    // level_9 carries two cutscenes, one on_opening and one after; run files them into different
    // maps, so both are kept. cutscene10 uses the longer description constructor directly, with no
    // continue flag argument.
    chapters[1].m_cutscenes = {
        cutscene("level_6", Moment::after, "cutscene7", "airfield_0.ogg", "cutscene_0.ogg", "", false),
        cutscene("level_9", Moment::on_opening, "cutscene8", "forest_0.ogg", "cutscene_0.ogg", "colombia", true),
        cutscene("level_9", Moment::after, "cutscene9", "colombia_0.ogg", "cutscene_1.ogg", "", false),
        {"level_10", Moment::after,
         ScenarioDescription("cutscene10", "cutscene10_en", "cutscene10_1", "cutscene10_1", "forest_0.ogg",
                             "cutscene_0.ogg", "england")},
    };
    // level_11 and level_12 both have no prerequisites, and level_13 lists both.
    chapters[2].m_levels = {
        {"level_11", "1", {"LondonHOLevelScreen", "LondonPictureHOLevelScreen"}, {}},
        {"level_12", "2", {"ExcavationsDifferencesLevelScreen"}, {}},
        {"level_13", "3", {"ForestHOLevelScreen", "PelmarinLetterPuzzleLevelScreen"}, {"level_11", "level_12"}},
        {"level_14", "4", {"LondonPhotosLevelScreen"}, {"level_13"}},
        {"level_15", "5", {"DNA2LevelScreen"}, {"level_13"}},
    };
    chapters[2].m_cutscenes = {
        cutscene("level_13", Moment::on_opening, "cutscene12", "room_0.ogg", "cutscene_1.ogg", "", false),
        cutscene("level_13", Moment::after, "cutscene13", "forest_0.ogg", "cutscene_0.ogg", "pelmarin", true),
        cutscene("level_14", Moment::after, "cutscene14", "castle_night_0.ogg", "cutscene_1.ogg", "", false),
    };
    chapters[3].m_levels = {
        {"level_16", "1", {"Castle2HOLevelScreen", "LAPictureHOLevelScreen"}, {}},
        {"level_17", "2", {"CrusadersPaintingLevelScreen"}, {"level_16"}},
        {"level_18", "3", {"FontainDifferencesLevelScreen"}, {"level_16"}},
        {"level_19", "4", {"Castle1HOLevelScreen", "LetterLevelScreen"}, {"level_17", "level_18"}},
        {"level_20", "5", {"YachtHOLevelScreen", "YachtMinigameLevelScreen"}, {"level_19"}},
    };
    chapters[3].m_cutscenes = {
        cutscene("level_16", Moment::after, "cutscene16", "castle_night_0.ogg", "cutscene_0.ogg", "", false),
        cutscene("level_19", Moment::on_opening, "cutscene17", "castle_night_0.ogg", "cutscene_0.ogg", "roslin",
                 true),
        cutscene("level_19", Moment::after, "cutscene18", "castle_night_0.ogg", "cutscene_1.ogg", "", false),
        cutscene("level_20", Moment::after, "cutscene19", "sea_0.ogg", "cutscene_0.ogg", "", false),
    };
    chapters[4].m_levels = {
        {"level_21", "1", {"UnderwaterHOLevelScreen"}, {}},
        {"level_22", "2", {"CoastHOLevelScreen", "MaltaLetterPuzzleLevelScreen"}, {"level_21"}},
        {"level_23", "3", {"MaltaPhotosLevelScreen"}, {"level_21"}},
        {"level_24", "4", {"MaltaHOLevelScreen"}, {"level_22", "level_23"}},
        {"level_25", "5", {"DNA3LevelScreen"}, {"level_24"}},
    };
    // Listed out of level order, level_23 before level_22; run keys each by its level, so the
    // order here changes nothing.
    chapters[4].m_cutscenes = {
        cutscene("level_21", Moment::after, "cutscene20", "rain_0.ogg", "cutscene_0.ogg", "hospitaller", true),
        cutscene("level_23", Moment::after, "cutscene21", "castle_night_0.ogg", "cutscene_1.ogg", "", false),
        cutscene("level_22", Moment::after, "cutscene22", "sea_1.ogg", "cutscene_1.ogg", "", false),
        cutscene("level_24", Moment::after, "cutscene23", "airfield_0.ogg", "cutscene_1.ogg", "", true),
        cutscene("level_25", Moment::after, "cutscene24", "airfield_0.ogg", "cutscene_1.ogg", "", true),
    };
    return chapters;
}

ChapterScript make_universal_chapter()
{
    // Each row pairs a level name with one screen class; every class used by the five chapters
    // appears once, plus CastlePhotosLevelScreen, making 37 rows.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"level_uw", "UnderwaterHOLevelScreen"},
        {"level_yacht_minigame", "YachtMinigameLevelScreen"},
        {"level_yacht", "YachtHOLevelScreen"},
        {"level_la1", "LA1HOLevelScreen"},
        {"level_london", "LondonHOLevelScreen"},
        {"level_london_photos", "LondonPhotosLevelScreen"},
        {"level_round", "RoundLevelScreen"},
        {"level_colombia_2", "Colombia2HOLevelScreen"},
        {"level_puzzle", "TicketPuzzleLevelScreen"},
        {"level_diff_2", "ExcavationsDifferencesLevelScreen"},
        {"level_diff_3", "LADifferencesLevelScreen"},
        {"level_painting_halvard", "HalvardPaintingLevelScreen"},
        {"level_terminal", "TerminalHOLevelScreen"},
        {"level_garage", "GarageHOLevelScreen"},
        {"level_statue", "StatueLevelScreen"},
        {"level_dna", "DNA1LevelScreen"},
        {"dna_2_level", "DNA2LevelScreen"},
        {"dna_3_level", "DNA3LevelScreen"},
        {"level_painting", "CrusadersPaintingLevelScreen"},
        {"level_colombia_1", "Colombia1HOLevelScreen"},
        {"level_fifteens", "FifteensLevelScreen"},
        {"level_photos", "PhotosLevelScreen"},
        {"level_castle_1", "Castle1HOLevelScreen"},
        {"level_letter", "LetterLevelScreen"},
        {"level_castle_2", "Castle2HOLevelScreen"},
        {"level_diff_1", "FontainDifferencesLevelScreen"},
        {"level_forest", "ForestHOLevelScreen"},
        {"level_coast", "CoastHOLevelScreen"},
        {"level_malta", "MaltaHOLevelScreen"},
        {"level_malta_photos", "MaltaPhotosLevelScreen"},
        {"level_colombia_20_20", "Colombia3HOLevelScreen"},
        {"pelmarin_letter", "PelmarinLetterPuzzleLevelScreen"},
        {"malta_letter", "MaltaLetterPuzzleLevelScreen"},
        {"level_add1", "LAPictureHOLevelScreen"},
        {"level_add2", "ColombiaPictureHOLevelScreen"},
        {"level_add3", "LondonPictureHOLevelScreen"},
        {"level_add4", "CastlePhotosLevelScreen"},
    };
    ChapterScript script;
    for (const auto& row : rows) {
        // The slot is empty and there are no prerequisites or cutscenes, so running this chapter
        // registers 37 one-screen levels, each under its own level name.
        script.m_levels.push_back({row.first, "", {row.second}, {}});
    }
    return script;
}

} // namespace

const ChapterScript& ChapterScript::chapter(int index)
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<ChapterScript> chapters = make_chapters();
    // An index such as -1 or 5 goes to KQ_THROW_UNREACHABLE instead of reading past the table.
    if (index < 0 || index >= static_cast<int>(chapters.size())) {
        KQ_THROW_UNREACHABLE("const ChapterScript& ChapterScript::chapter");
    }
    return chapters[static_cast<size_t>(index)];
}

const ChapterScript& ChapterScript::universal_chapter()
{
    static const ChapterScript script = make_universal_chapter();
    return script;
}

void ChapterScript::run(GameScreen& game_screen) const
{
    // Each class of a level is created through LevelRegistry and registered under the level's slot
    // and name, in listed order; e.g. level_1 registers a TerminalHOLevelScreen, then a
    // TicketPuzzleLevelScreen, both at slot "1".
    for (const Level& level : m_levels) {
        for (const std::string& class_name : level.m_screens) {
            game_screen.register_level_screen(
                level.m_slot, LevelRegistry::create(class_name, game_screen.context(), level.m_level, &game_screen),
                level.m_level);
        }
    }
    // A second pass after every screen is registered; operator[] gives a level without
    // prerequisites an empty list.
    for (const Level& level : m_levels) {
        std::vector<std::string>& requires = game_screen.m_level_prerequisites[level.m_level];
        // Appends rather than replaces, so running the same chapter twice lists each prerequisite
        // twice.
        requires.insert(requires.end(), level.m_requires.begin(), level.m_requires.end());
    }
    for (const Cutscene& scene : m_cutscenes) {
        // Cutscenes for the after moment go to m_level_scenarios; any other moment, such as
        // on_opening, goes to m_unlock_scenarios.
        auto& target =
            scene.m_moment == Moment::after ? game_screen.m_level_scenarios : game_screen.m_unlock_scenarios;
        // Assignment overwrites: a second cutscene for the same level and moment replaces the
        // first.
        target[scene.m_level] = scene.m_description;
    }
}

} // namespace kq::ho_game

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ho_game/flow/FreeplayLevelTable.h"
#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/minigames/DNALevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/Exception.h"
#include "kq/TypeIdRegistry.h"
#include "support/GameHarness.h"
#include "support/StandInLevelScreen.h"

using kq::ho_game::GameScreen;
using kq::test_support::StandInLevelScreen;

namespace {

// The class a level screen is, or stands in for.
std::string class_of(const kq::ho_game::SimpleGameLevelScreen& screen)
{
    if (const auto* stand_in = dynamic_cast<const StandInLevelScreen*>(&screen)) {
        return stand_in->class_name();
    }
    const std::string name = kq::readable_type_name(typeid(screen));
    return name.substr(name.rfind(':') + 1);
}

// The game's data loaded: a stand-in builds the common level screen's menu.
class FreeplayLevelTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_harness.start()); }

    GameScreen& game() { return m_harness.game_screen(); }

    kq::test_support::GameHarness m_harness;
};

} // namespace

// Each free-play name makes a new screen of its class, named by the
// free-play name and keyed by its class, the game screen's size.
TEST_F(FreeplayLevelTableTest, EachNameMakesANewScreenOfItsClass)
{
    const struct {
        const char* name;
        const char* class_name;
        const char* level_key;
    } rows[] = {
        {"level1", "TerminalHOLevelScreen", "ho_level_0"},
        {"level2", "LA1HOLevelScreen", "la_1_ho_level"},
        {"level3", "LADifferencesLevelScreen", "differences_level_2"},
        {"level4", "GarageHOLevelScreen", "ho_level_1"},
        {"level5", "DNA4LevelScreen", "dna_level_3"},
        {"level6", "HalvardPaintingLevelScreen", "painting_level_1"},
        {"level7", "PhotosLevelScreen", "photos_level_0"},
        {"level8", "Colombia2HOLevelScreen", "ho_level_5"},
        {"level9", "Colombia3HOLevelScreen", "ho_level_5"},
        {"level10", "Colombia1HOLevelScreen", "ho_level_4"},
        {"level11", "LondonHOLevelScreen", "ho_level_london"},
        {"level12", "ExcavationsDifferencesLevelScreen", "differences_level_1"},
        {"level13", "ForestHOLevelScreen", "forest_ho_level"},
        {"level14", "LondonPhotosLevelScreen", "photos_level_0"},
        {"level15", "CrusadersPaintingLevelScreen", "painting_level_0"},
        {"level16", "FontainDifferencesLevelScreen", "differences_level_0"},
        {"level17", "Castle1HOLevelScreen", "ho_level_13"},
        {"level18", "YachtHOLevelScreen", "yacht_ho_level"},
        {"level19", "UnderwaterHOLevelScreen", "ho_level_underwater"},
        {"level20", "CoastHOLevelScreen", "ho_level_coast"},
        {"level21", "MaltaPhotosLevelScreen", "malta_photos_level"},
        {"level22", "MaltaHOLevelScreen", "ho_level_malta"},
    };
    ASSERT_EQ(std::size(rows), kq::ho_game::FreeplayLevelTable::level_count);
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::TerminalHOLevelScreen>(game().freeplay_level_by_name("level1")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto screen = game().freeplay_level_by_name(row.name);
        ASSERT_TRUE(screen);
        EXPECT_EQ(class_of(*screen), row.class_name);
        // Every class makes its own screen, never a stand-in naming it.
        EXPECT_FALSE(std::dynamic_pointer_cast<StandInLevelScreen>(screen));
        EXPECT_EQ(screen->m_name, row.name);
        EXPECT_EQ(screen->m_level_key, row.level_key);
        EXPECT_EQ(screen->m_game_screen, &game());
        EXPECT_EQ(screen->m_width, 1024.0f);
        EXPECT_FALSE(screen->m_is_scene_built);
        EXPECT_NE(game().freeplay_level_by_name(row.name), screen);
    }
}

// Only the table's exact names: any other is an unreachable point, named after the function.
TEST_F(FreeplayLevelTableTest, ANameOutsideTheTableIsUnreachable)
{
    for (const char* name : {"Level1", "level_1", "level23", "level0", "", "level1 "}) {
        SCOPED_TRACE(name);
        try {
            game().freeplay_level_by_name(name);
            ADD_FAILURE() << "no exception";
        } catch (const kq::Exception& e) {
            const kq::ExceptionMessage& message = e.message();
            EXPECT_EQ(message.m_pattern, "UNRECHABLE POINT REACHED AT {0}({1}) : {2}");
            EXPECT_NE(message.m_arguments[0].m_text.find("GameScreen.cpp"), std::string::npos);
            EXPECT_EQ(message.m_arguments[2].m_text,
                      "SharedPtr<SimpleGameLevelScreen> GameScreen::freeplay_level_by_name");
        }
    }
}

// Every class of the scenes and mini-games once, with its key; an unknown
// class is refused by name.
TEST(LevelRegistry, KnowsEveryLevelClassOnceAndRefusesOthers)
{
    std::set<std::string> names;
    for (const auto& entry : kq::ho_game::LevelRegistry::entries()) {
        EXPECT_TRUE(names.insert(entry.class_name).second) << entry.class_name;
        EXPECT_EQ(kq::ho_game::LevelRegistry::find(entry.class_name), &entry);
    }
    EXPECT_EQ(names.size(), 38u);
    for (const auto& row : kq::ho_game::FreeplayLevelTable::rows()) {
        EXPECT_TRUE(kq::ho_game::LevelRegistry::find(row.class_name)) << row.class_name;
    }
    // A stand-in builds the common level screen's menu from the game's data.
    kq::test_support::GameHarness harness;
    ASSERT_TRUE(harness.start());
    const auto castle = kq::ho_game::LevelRegistry::create("CastlePhotosLevelScreen", harness.game_screen().context(),
                                                           "level_add4", nullptr);
    EXPECT_EQ(castle->m_level_key, "photos_level_0");
    EXPECT_EQ(castle->m_name, "level_add4");
    // Each scene's one declaring line gives its entry: the class of that name, with that key and its own type id.
    std::set<int32_t> scene_ids;
    for (const auto& entry : kq::ho_game::LevelRegistry::entries()) {
        const auto level = kq::ho_game::LevelRegistry::create(entry.class_name, harness.game_screen().context(),
                                                              "level_x", &harness.game_screen());
        if (!std::dynamic_pointer_cast<kq::ho_game::SceneScreen>(level)) {
            continue;
        }
        EXPECT_EQ(class_of(*level), entry.class_name);
        EXPECT_EQ(level->m_level_key, entry.level_key) << entry.class_name;
        EXPECT_TRUE(scene_ids.insert(level->type_id()).second) << entry.class_name;
    }
    EXPECT_EQ(scene_ids.size(), kq::ho_game::scene_rows().size());
    EXPECT_FALSE(kq::ho_game::LevelRegistry::find("castlePhotosLevelScreen"));
    try {
        kq::ho_game::LevelRegistry::create("SimpleGameLevelScreen", nullptr, "level_1", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const kq::Exception& e) {
        EXPECT_EQ(e.message().format(), "No level screen class is named SimpleGameLevelScreen (level level_1)");
    }
}

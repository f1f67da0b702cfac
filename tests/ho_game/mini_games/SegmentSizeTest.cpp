/*
 * Builds each listed mini-game level on a freshly started game and checks that the total handed to
 * a segment recorder during build_scene equals the segment size stored for the level's key. The
 * recorder lives only for the build, and loaded is read after its scope has closed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MiniGameSupport.h"
#include "ho_game/LevelRegistry.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResource.h"

namespace {

using kq::test_support::MiniGameGame;

// A mini-game's build loads what its key's segment size says, so the loading
// bar moves with the job and ends full.
TEST(MiniGameSegments, EachBuildLoadsItsSegmentSize)
{
    for (const char* class_name : {"FifteensLevelScreen", "StatueLevelScreen", "RoundLevelScreen",
                                   "YachtMinigameLevelScreen", "LetterLevelScreen", "HalvardPaintingLevelScreen",
                                   "CrusadersPaintingLevelScreen"}) {
        // Failures inside the loop carry the class name they came from.
        SCOPED_TRACE(class_name);
        // Each class gets its own game and screen, so nothing loaded by one build is left over for
        // the next.
        MiniGameGame game;
        ASSERT_TRUE(game.start());
        auto level = kq::ho_game::LevelRegistry::create(class_name, game.m_screen->context(), "level_mini",
                                                        game.m_screen);
        ASSERT_TRUE(level);
        uint32_t loaded = 0;
        {
            // The callback keeps the last total it is given; if it never runs, loaded stays 0 and
            // the comparison below fails unless the stored size is also 0.
            kq::resource_manager::ResourceSegmentRecorder probe("probe", [&](uint32_t total) { loaded = total; });
            level->build_scene(nullptr);
        }
        // The expected size is looked up by the key the level holds after it was built; a key with
        // no entry stops this class at the ASSERT.
        const auto expected = kq::resource_manager::get_segment_size(level->m_level_key);
        ASSERT_TRUE(expected);
        EXPECT_EQ(loaded, expected->m_size);
    }
}

} // namespace

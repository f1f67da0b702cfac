#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MiniGameSupport.h"
#include "ho_game/flow/LevelRegistry.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResource.h"

namespace {

using kq::test_support::MiniGameGame;

// Every level's build loads about what its key's segment size says, so the
// loading bar moves with the job and ends full: a size counting pictures and
// sounds, which the job does not count, left it short, and one missing what
// the build loads besides its own files ran it over. Classes sharing a key
// load a little more or less than the one the size was made for.
TEST(LevelSegments, EachBuildLoadsAboutItsSegmentSize)
{
    // One game for all: each build's resources are dropped again after it,
    // so the next build loads from where the menus left the caches.
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto manager = kq::resource_manager::ResourceContextManager::current();
    for (const auto& entry : kq::ho_game::LevelRegistry::entries()) {
        if (!entry.factory) {
            continue;
        }
        SCOPED_TRACE(entry.class_name);
        uint32_t loaded = 0;
        std::string key;
        {
            auto level = kq::ho_game::LevelRegistry::create(entry.class_name, game.m_screen->context(), "level_mini",
                                                            game.m_screen);
            key = level->m_level_key;
            kq::resource_manager::ResourceSegmentRecorder probe("probe", [&](uint32_t total) { loaded = total; });
            level->build_scene(nullptr);
        }
        manager->unload_segment("probe");
        const auto expected = kq::resource_manager::get_segment_size(key);
        ASSERT_TRUE(expected) << key;
        EXPECT_NEAR(double(loaded), double(expected->m_size), 0.03 * double(expected->m_size)) << key;
    }
}

} // namespace

/*
 * Checks that every registered hidden-object scene is drawn correctly once its opening glide has
 * stopped. Each scene is created by class name, built fresh and pushed over the main menu. The run
 * then waits out the glide and picks items that sit uncovered inside the view. It checks that
 * those items no longer move and that a crop of the captured frame at each one matches that item's
 * texture from the layout. The screen rectangles come from `on_screen`, `quiet_items` picks the
 * items, and `Box::meets` tests for overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/Picture.h"

namespace {

using kq::base_game::MaskedControl;
using kq::user_interface::BaseControl;
using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::GameHarness;

struct Box
{
    float x;
    float y;
    float width;
    float height;

    // Strict inequalities on both axes, so edges that only touch do not meet: a box spanning x
    // 0..10 and another starting at x 10 with margin 0 give 10 < 10, which is false. The margin
    // widens the other box on every side.
    bool meets(const Box& other, float margin) const
    {
        return other.x - margin < x + width && x < other.x + other.width + margin && other.y - margin < y + height &&
               y < other.y + other.height + margin;
    }
};

// Uses only the translation of the world transform plus the layer's own width and height, so any
// scale in the transform is ignored.
Box on_screen(BaseControl& layer)
{
    const auto& place = layer.world_transform();
    return {place.e41, place.e42, layer.m_width, layer.m_height};
}

bool has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The picked items wholly in the view that nothing drawn after them in
// their plane touches; a particle's drift reaches 140 pixels around where
// it stands.
std::vector<std::shared_ptr<MaskedControl>> quiet_items(const BaseHOLevelScreen& level)
{
    std::vector<std::shared_ptr<MaskedControl>> quiet;
    for (const auto& item : level.m_layer_groups.front().m_layers) {
        const Box box = on_screen(*item);
        // Only items fully inside x 230..1000 and y 10..700 count, so the crop later stays within
        // the captured frame.
        if (!item->m_visible || box.x < 230.0f || box.x + box.width > 1000.0f || box.y < 10.0f ||
            box.y + box.height > 700.0f) {
            continue;
        }
        // Siblings after the item in its parent's child list are drawn over it. If the item is
        // missing from that list, it is treated as touched and skipped.
        const auto& drawn = item->parent()->children();
        auto over = std::find(drawn.begin(), drawn.end(), item);
        bool touched = over == drawn.end();
        for (; !touched && ++over != drawn.end();) {
            BaseControl& other = **over;
            // Particle and post-effect siblings count even when hidden, with a 140-pixel margin.
            // Other siblings count only while visible, with no margin.
            const bool drifts = has(other.m_name, "particle_") || has(other.m_name, "post_effect");
            touched = (other.m_visible || drifts) && box.meets(on_screen(other), drifts ? 140.0f : 0.0f);
        }
        if (!touched) {
            quiet.push_back(item);
        }
    }
    return quiet;
}

// One game at its main menu; each scene is built as its loading job would
// and shown over the menu.
class SceneAtRestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameHarness::Settings settings;
        settings.seed = 5;
        settings.options = {{"config", "game.need_splash", "false"}, {"config", "system.custom_cursors", "false"}};
        settings.player = L"Player";
        ASSERT_TRUE(m_game.start_at_main_menu(settings, 300.0));
        // Clearing both help flags keeps a tutorial prompt or help screen from covering the scene
        // being captured.
        m_game.game_screen().m_need_help_promt = false;
        m_game.game_screen().m_need_help_screen = false;
    }

    GameHarness m_game;
};

// At rest after its opening glide, every hidden-object scene draws the
// picked items standing quiet in its view as the generator made their
// pictures, at their places in the layout.
TEST_F(SceneAtRestTest, EverySceneDrawsItsQuietItemsAsGenerated)
{
    for (const auto& [class_name, row] : kq::ho_game::scene_rows()) {
        SCOPED_TRACE(class_name);
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(kq::ho_game::LevelRegistry::create(
            class_name, m_game.game_screen().context(), "level_9", &m_game.game_screen()));
        ASSERT_TRUE(level);
        // A null state builds the scene fresh rather than from a save.
        level->build_scene(nullptr);
        m_game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
        ASSERT_TRUE(m_game.settle());
        // The longest glide: about 1,500 pixels at 0.0045 s each.
        m_game.run_for(7.0, 0.1);
        // Positions are recorded here, and after a further 0.5 s they must be unchanged, which
        // proves the glide is over.
        const auto quiet = quiet_items(*level);
        ASSERT_FALSE(quiet.empty());
        std::vector<Box> rest;
        for (const auto& item : quiet) {
            rest.push_back(on_screen(*item));
        }
        m_game.run_for(0.5, 0.1);
        const kq::test_support::Picture frame = m_game.capture_frame();
        const auto layout = kq::base_game::get_level_desc(row->m_layout);
        ASSERT_TRUE(layout) << row->m_layout;
        // At most the first three quiet items are compared, to bound the cost of the picture
        // checks.
        for (size_t i = 0; i < quiet.size() && i < 3; ++i) {
            const std::string& name = quiet[i]->m_name;
            SCOPED_TRACE(name);
            const Box box = on_screen(*quiet[i]);
            // At rest: the glide no longer moves it.
            EXPECT_EQ(box.x, rest[i].x);
            EXPECT_EQ(box.y, rest[i].y);
            std::string texture;
            // If a name appears twice in the layout, the last entry's texture is used.
            for (const auto& entry : layout->m_items) {
                if (entry.m_name == name) {
                    texture = entry.m_texture_resource.m_name;
                }
            }
            ASSERT_FALSE(texture.empty());
            kq::test_support::expect_same_picture(
                kq::test_support::crop(frame, uint32_t(box.x), uint32_t(box.y), uint32_t(box.width),
                                       uint32_t(box.height)),
                kq::test_support::texture_picture(texture), class_name + "." + name);
        }
        // Popping back to the main menu leaves the same screen stack for the next scene.
        while (m_game.screens().front() != "Main Menu") {
            m_game.screens_manager().pop_screen();
            ASSERT_TRUE(m_game.settle());
        }
    }
}

} // namespace

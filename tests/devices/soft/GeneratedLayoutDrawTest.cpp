/*
 * Draws the generated demo layout at 320x200 through the user-interface renderer into a software
 * device loaded from its library. The picture must match, pixel for pixel, one built by hand from
 * the layout's back, disc and lamp. The renderer's resource manager gets selection-mask and
 * level-description contexts over one stream manager, and these must be in place before
 * `get_level_desc` and `LayeredControls` load through them. The user-interface objects live in an
 * inner block, which ends their lifetime before `loaded` removes and releases the device. Finally
 * the door control is hit-tested in its own coordinates.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSoftDevice.h"
#include "SoftDeviceFixture.h"
#include "support/GeneratedRenderData.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/RenderContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"

namespace {

using namespace kq::graphics;
using kq::test_support::argb;
using kq::test_support::blended;
using kq::test_support::first_difference;
using kq::test_support::Picture;

// The root control is sized to this frame, so layout units are pixels.
constexpr uint32_t layout_frame_width = 320;
constexpr uint32_t layout_frame_height = 200;

} // namespace

// The generated demo layout through the renderer and the software device: the
// flat back stretched over the frame, the door's disc at its place, the lamp
// at half opacity, the hidden note nowhere; then the door is found by a click
// on its disc and missed beside it.
TEST(GeneratedLayoutDraw, TheDemoLayoutDrawsAndHitTestsAsGenerated)
{
    kq::test_support::GeneratedRenderData data;
    kq::resource_manager::ResourcePathManager paths;
    paths.add_default_folders(kq::file_system_pc::executable_folder(), L"/nonexistent-user-folder");
    const auto streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
    // Registered under the keys that the loads below look up.
    data.manager()->contexts()["rt_selection_mask"] =
        std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
    data.manager()->contexts()["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);

    const kq::test_support::LoadedSoftDevice loaded(layout_frame_width, layout_frame_height);
    const std::shared_ptr<GraphicsDevice>& device = loaded.device();
    // Only the concrete device exposes `presented_frame`.
    kq::graphics_soft_pc::SoftGraphicsDevice* soft = &loaded.soft();

    {
        const auto desc = kq::base_game::get_level_desc("demo_layout");
        ASSERT_TRUE(desc);
        const auto render_context = std::make_shared<kq::render_system::RenderContext>(device);
        kq::user_interface::testing::FakeCursorSystem cursors;
        kq::user_interface::UserInterfaceContext context(render_context, cursors);
        kq::user_interface::SimpleUserInterfaceRenderer renderer(&context);
        context.root()->set_size(float(layout_frame_width), float(layout_frame_height));
        // Kept so that `find` can reach the built controls later.
        const kq::base_game::LayeredControls layers(&context, context.root(), *desc);

        // The clear colour goes into `m_color` before `clear` reads it.
        device->m_color[0] = 0.0f;
        device->m_color[1] = 0.0f;
        device->m_color[2] = 0.0f;
        device->m_color[3] = 1.0f;
        // The order clear, begin, prepare, render, end, present matters, because the frame is read
        // only after `present`.
        device->clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
        device->begin_scene();
        renderer.prepare();
        renderer.render(render_context.get());
        device->end_scene();
        device->present();
        const auto& frame = soft->presented_frame();
        const Picture drawn{frame.width(), frame.height(), frame.pixels()};

        // The flat back is expected to cover every pixel before the disc and lamp go on top.
        Picture expected{layout_frame_width, layout_frame_height,
                         std::vector<uint32_t>(layout_frame_width * layout_frame_height, argb(40, 60, 90, 255))};
        // The disc fills the 64x64 box at (40, 60) wherever the distance from the box's centre
        // (32, 32) is at most 24. Box pixel (32, 32) is screen pixel (72, 92).
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32;
                const int dy = y - 32;
                if (dx * dx + dy * dy <= 24 * 24) {
                    expected.m_pixels[size_t(60 + y) * layout_frame_width + size_t(40 + x)] = argb(200, 120, 40, 255);
                }
            }
        }
        // The layer's opacity 127.5 / 255 reaches the texel as alpha 128.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The lamp is the 32x32 square at (200, 40), blended over whatever lies beneath
                // it.
                uint32_t& pixel = expected.m_pixels[size_t(40 + y) * layout_frame_width + size_t(200 + x)];
                pixel = blended(argb(255, 240, 160, 128), pixel);
            }
        }
        // An empty string from `first_difference` means the pictures match.
        EXPECT_EQ(first_difference(drawn, expected), "");

        // Clicks in the screen's space reach the door on its disc only.
        const auto door = layers.find("demo_door");
        ASSERT_TRUE(door);
        // Screen points minus the door's origin (40, 60). (72, 92) becomes (32, 32), the disc's
        // centre. (42, 62) becomes (2, 2), inside the box but about 42 pixels from the centre,
        // outside the radius of 24. So the hit follows the disc, not the box.
        EXPECT_TRUE(door->hit_test(72.0f - 40.0f, 92.0f - 60.0f));
        EXPECT_FALSE(door->hit_test(42.0f - 40.0f, 62.0f - 60.0f));
    }
}

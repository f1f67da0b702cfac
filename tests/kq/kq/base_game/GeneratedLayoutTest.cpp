/*
 * Checks that the generated demo layout loads through the registered resource contexts and builds
 * one control per item, with the expected mask, opacity and visibility. It also checks that the
 * door hit-tests against its disc-shaped mask and that each layer draws as one textured quad, and
 * that logos load and cache through a texture context. The fixture must finish all its setup
 * before any getter runs: it points the rt_logo folder at a temporary folder, registers the
 * selection-mask, level-desc and logo contexts on the shared data manager, and copies the UI atlas
 * into that folder as logo.png.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kq/base_game/GameResourceGetters.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/user_interface/TexturedVertex.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

using namespace kq::base_game;
using kq::user_interface::BaseControl;
using kq::user_interface::TexturedVertex;
using kq::user_interface::UserInterfaceContext;

namespace {

// The generated demo layout over the generated data on the recording device.
class GeneratedLayout : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    GeneratedLayout()
    {
        kq::resource_manager::ResourcePathManager paths;
        // The user folder path is one the test never creates, so resources resolve from the
        // executable folder's defaults.
        paths.add_default_folders(kq::file_system_pc::executable_folder(), L"/nonexistent-user-folder");
        // Logo names resolve inside the temporary folder through a file URL, so logo.png written
        // below is what get_logo reads.
        paths.folders()["rt_logo"] = kq::file_system::Url(L"file://" + m_logos.path());
        const auto streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_selection_mask"] = std::make_shared<SelectionMaskResourceContext>(streams);
        contexts["rt_level_desc"] = std::make_shared<LevelDescResourceContext>(streams);
        contexts["rt_logo"] = std::make_shared<kq::graphics::TextureResourceContext>(streams);
        // The atlas is read through the same stream manager the contexts use; if it cannot be
        // opened no logo is written, and the logo test then fails at its first assertion.
        const auto atlas = streams->open_input(
            kq::resource_manager::ResourceID("rt_texture", kq::user_interface::ui_atlas_name, 0));
        if (atlas) {
            m_logos.write(L"logo.png",
                          std::string(std::istreambuf_iterator<char>(*atlas), std::istreambuf_iterator<char>()));
        }
    }

    kq::test::TemporaryFolder m_logos;
    kq::user_interface::testing::FakeCursorSystem m_cursors;
    // Members initialise in declaration order, so m_cursors exists before the context takes a
    // reference to it.
    UserInterfaceContext m_context{m_render_context, m_cursors};
};

} // namespace

TEST_F(GeneratedLayout, LoadsBuildsDrawsAndHitTests)
{
    const auto desc = get_level_desc("demo_layout");
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->m_original_width, 320);
    ASSERT_EQ(desc->m_items.size(), 4u);
    const auto root = m_context.root();
    // The layers become children of the context root, so the count of four below also requires the
    // root to start empty.
    const LayeredControls layers(&m_context, root, *desc);
    ASSERT_EQ(root->children().size(), 4u);

    const auto back = layers.find("demo_back");
    const auto door = layers.find("demo_door");
    const auto lamp = layers.find("demo_lamp");
    const auto note = layers.find("demo_note");
    ASSERT_TRUE(back && door && lamp && note);
    EXPECT_FALSE(back->mask());
    ASSERT_TRUE(door->mask());
    EXPECT_EQ(door->mask()->width(), 64);
    EXPECT_EQ(door->mask()->height(), 64);
    ASSERT_TRUE(lamp->mask());
    EXPECT_TRUE(lamp->mask()->all_set());
    EXPECT_FALSE(note->m_visible);
    // Alpha comes from the item's opacity over 255, as 127.5 gives 0.5 in the layered-controls
    // tests.
    EXPECT_FLOAT_EQ(lamp->world_color().a, 0.5f);

    // The door reacts on its disc only; points are in the door's own space.
    EXPECT_TRUE(door->hit_test(32.0f, 32.0f));
    // 8.5 lies just inside the disc near its top edge, while the mask's corners (1,1) and (63,63)
    // are clear.
    EXPECT_TRUE(door->hit_test(32.0f, 8.5f));
    EXPECT_FALSE(door->hit_test(1.0f, 1.0f));
    EXPECT_FALSE(door->hit_test(63.0f, 63.0f));
    door->m_hit_margin = 5;
    // A positive margin widens the hit area: (32, 4) misses with no margin but hits with 5.
    EXPECT_TRUE(door->hit_test(32.0f, 4.0f));
    door->m_hit_margin = -5;
    // A negative margin shrinks it: (32, 10) now misses while the centre still hits.
    EXPECT_FALSE(door->hit_test(32.0f, 10.0f));
    EXPECT_TRUE(door->hit_test(32.0f, 32.0f));
    // The lamp's mask is all set, so a point on its left edge hits.
    EXPECT_TRUE(lamp->hit_test(0.0f, 31.0f));

    // Each layer draws one quad of its own texture over its rectangle.
    for (const auto& item : layers.items()) {
        // Counting before rendering isolates the one indexed draw each layer must add.
        const size_t before = m_device->indexed_draws().size();
        kq::render_system::RenderParameters parameters;
        parameters.m_render_context = m_render_context.get();
        item->renderable()->render(parameters);
        const auto draws = m_device->indexed_draws();
        ASSERT_EQ(draws.size(), before + 1) << item->m_name;
        ASSERT_EQ(draws.back().m_vertices.size(), 4 * sizeof(TexturedVertex));
        TexturedVertex third;
        // The vertex buffer is raw bytes, so the third vertex is copied out; in the order (0,0),
        // (0,h), (w,h), (w,0) it is the far corner, whose position must equal the item's size.
        std::memcpy(&third, draws.back().m_vertices.data() + 2 * sizeof(TexturedVertex), sizeof third);
        EXPECT_EQ(third.x, item->m_width) << item->m_name;
        EXPECT_EQ(third.y, item->m_height) << item->m_name;
        EXPECT_GT(third.u, 1.0f) << item->m_name; // the last texel's far edge plus half a texel
    }
}

TEST_F(GeneratedLayout, LogosLoadThroughTheTextureContext)
{
    const auto logo = get_logo("logo.png");
    ASSERT_TRUE(logo);
    // The logo is the copied atlas, which is 256 texels wide.
    EXPECT_EQ(logo->width(), 256u);
    // A second request returns the same pointer, showing the context caches it.
    EXPECT_EQ(logo, get_logo("logo.png"));
    EXPECT_FALSE(get_logo("missing.png"));
}

/*
 * Checks how LayeredControls turns a LevelDesc into controls under a parent: one control per item
 * in order, with size, colour, visibility and a quad over the atlas. It also covers the exception
 * for a missing texture, hit tests against a selection mask with positive and negative margins,
 * and clones made for animation tracks whose names carry a dollar. The fixture registers a
 * selection-mask context over an in-memory fake stream manager. put_mask saves a mask into that
 * store under a name before a layer naming it is built, and item() and layout() assemble
 * descriptions whose textures all come from the generated 256 x 256 atlas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MaskedControlRenderable.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

using namespace kq::base_game;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::user_interface::BaseControl;
using kq::user_interface::UserInterfaceContext;
using kq::user_interface::testing::corners;
using kq::user_interface::testing::Corner;
using kq::user_interface::testing::FakeCursorSystem;

namespace {

// Layers drawn from the generated atlas (256 x 256); masks come from memory.
class LayeredControlsTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    LayeredControlsTest()
    {
        // Masks named by layers are read from m_masks, so a test must store a mask before building
        // layers that name it.
        m_data.manager()->contexts()["rt_selection_mask"] = std::make_shared<SelectionMaskResourceContext>(m_masks);
    }

    // The mask is stored as its saved bytes, so the control loads it through the same path as a
    // file.
    void put_mask(const std::string& name, SelectionMask mask)
    {
        std::ostringstream out;
        mask.save(out);
        m_masks->put("rt_selection_mask", name, out.str());
    }

    // Bounds run from (x, y) to (x + w, y + h), so item("door", 10, 20, 64, 32) covers
    // (10,20)-(74,52). The texture area is the same size at the atlas origin, full opacity is 255,
    // and an empty mask name gives a layer without a mask.
    static LevelDescItem item(const std::string& name, int x, int y, int w, int h, const std::string& mask = "")
    {
        LevelDescItem item;
        item.m_name = name;
        item.m_bounds = {{x, y}, {x + w, y + h}};
        item.m_texture_bounds = {{0, 0}, {w, h}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = ResourceID("rt_texture", kq::user_interface::ui_atlas_name, 0);
        item.m_mask_resource = ResourceID("rt_selection_mask", mask, 0);
        return item;
    }

    static LevelDesc layout(const std::vector<LevelDescItem>& items)
    {
        LevelDesc desc;
        // 320 x 200 is what the original-size checks expect.
        desc.m_original_width = 320;
        desc.m_original_height = 200;
        desc.m_items = items;
        return desc;
    }

    std::shared_ptr<FakeResourceStreamManager> m_masks = std::make_shared<FakeResourceStreamManager>();
    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{m_render_context, m_cursors};
    // Parent control whose children list shows where layers and clones are inserted.
    BaseControl::ControlPtr m_parent = std::make_shared<BaseControl>("screen", &m_context);
};

std::vector<std::string> names(const BaseControl::Children& children)
{
    std::vector<std::string> result;
    for (const auto& child : children) {
        result.push_back(child->m_name);
    }
    return result;
}

std::shared_ptr<HierarchyAnimationTrack> track(const std::string& name)
{
    auto result = std::make_shared<HierarchyAnimationTrack>();
    result->m_name = name;
    return result;
}

} // namespace

TEST_F(LayeredControlsTest, BuildsOneControlPerLayerInOrder)
{
    LevelDescItem door = item("old door -n", 10, 20, 64, 32);
    // 127.5 of 255 gives the world alpha of 0.5 checked below; hidden items come out invisible.
    door.m_opacity = 127.5f;
    door.m_hidden = true;
    const LayeredControls layers(&m_context, m_parent,
                                 layout({item("back", 0, 0, 320, 200), door, item("back", 5, 5, 8, 8)}));
    EXPECT_EQ(layers.original_width(), 320);
    EXPECT_EQ(layers.original_height(), 200);
    ASSERT_EQ(layers.items().size(), 3u);
    EXPECT_EQ(names(m_parent->children()), (std::vector<std::string>{"back", "old door -n", "back"}));

    const auto control = layers.find("old door -n");
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->m_visible);
    EXPECT_FLOAT_EQ(control->world_color().a, 0.5f);
    EXPECT_FLOAT_EQ(control->world_color().r, 1.0f);
    EXPECT_EQ(control->m_width, 64.0f);
    EXPECT_EQ(control->m_height, 32.0f);
    EXPECT_FALSE(control->mask());
    const auto renderable = std::dynamic_pointer_cast<MaskedControlRenderable>(control->renderable());
    ASSERT_TRUE(renderable);
    // The opacity is also carried into the material colour, while the vertex colours stay white.
    EXPECT_FLOAT_EQ(renderable->material_instance()->context->color.a, 0.5f);

    // A 64 x 32 area of a 256 x 256 texture, sampled at texel centres.
    EXPECT_EQ(corners(renderable->primitive()),
              (std::vector<Corner>{{0, 0, 0.5f, 0.5f}, {0, 32, 0.5f, 32.5f}, {64, 32, 64.5f, 32.5f}, {64, 0, 64.5f, 0.5f}}));
    // Two triangles, (0,1,2) and (0,2,3), cover the four corners.
    EXPECT_EQ(renderable->primitive().indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(kq::user_interface::testing::colors(renderable->primitive()), std::vector<uint32_t>(4, 0xFFFFFFFFu));

    EXPECT_EQ(layers.find("back"), layers.items()[0]);
    // find_containing matches part of a name, so "door" finds "old door -n"; find needs the whole
    // name.
    EXPECT_EQ(layers.find_containing("door"), control);
    EXPECT_FALSE(layers.find("door"));
    EXPECT_FALSE(layers.find_containing("window"));
}

TEST_F(LayeredControlsTest, AMissingTextureNamesItself)
{
    LevelDescItem broken = item("lamp", 0, 0, 8, 8);
    // Only the texture name is changed, so the exception message must carry that name.
    broken.m_texture_resource.m_name = "no_such_texture.png";
    try {
        // The texture failure is raised while the layers are being built.
        LayeredControls layers(&m_context, nullptr, layout({broken}));
        FAIL() << "built without its texture";
    } catch (const kq::Exception& failure) {
        EXPECT_NE(failure.message().format().find("no_such_texture.png"), std::string::npos);
    }
}

TEST_F(LayeredControlsTest, MaskHitTestsWithMargins)
{
    // A 10 x 10 mask painted in its 4 x 4 middle (3..6).
    SelectionMask mask(10, 10, false);
    // Paints pixels 3 to 6 inclusive in both directions, a 4 x 4 block.
    for (int y = 3; y <= 6; ++y) {
        for (int x = 3; x <= 6; ++x) {
            mask.set(x, y, true);
        }
    }
    put_mask("blob.mask", mask);
    // The layer sits at (100, 50), but hit-test points are in its own space, from 0 to 10.
    const LayeredControls layers(&m_context, m_parent, layout({item("blob", 100, 50, 10, 10, "blob.mask")}));
    const auto blob = layers.find("blob");
    ASSERT_TRUE(blob && blob->mask());

    struct Case
    {
        int32_t margin;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {0, 3.5f, 3.5f, true},   // the painted pixel under the point decides
        {0, 2.9f, 3.5f, false},
        {-2, 4.5f, 4.5f, false}, // set, but a neighbour two pixels away is clear
        {-1, 4.5f, 4.5f, true},  // every pixel within one is painted
        {2, 1.0f, 4.0f, true},   // two pixels outside the painted area
        {2, 0.9f, 4.0f, false},
        {2, 11.5f, 5.0f, false}, // beyond the right edge: the last column is clear
        {0, 10.5f, 5.0f, false}, // outside the rectangle without a margin
    };
    for (const Case& c : cases) {
        blob->m_hit_margin = c.margin;
        EXPECT_EQ(blob->hit_test(c.x, c.y), c.hit) << c.margin << " at " << c.x << "," << c.y;
    }

    // With the last column painted, a point beyond it in the widened
    // rectangle is tested against that column.
    SelectionMask edge(4, 4, false);
    for (int y = 0; y < 4; ++y) {
        edge.set(3, y, true);
    }
    put_mask("edge.mask", edge);
    const LayeredControls more(&m_context, nullptr, layout({item("edge", 0, 0, 4, 4, "edge.mask")}));
    // A margin of 3 widens the rectangle past x = 4, so (5.5, 1) is tested against column 3, which
    // is painted.
    more.items()[0]->m_hit_margin = 3;
    EXPECT_TRUE(more.items()[0]->hit_test(5.5f, 1.0f));
    more.items()[0]->m_hit_margin = 0;
    // Column 0 is clear, so without a margin only the painted last column hits.
    EXPECT_FALSE(more.items()[0]->hit_test(0.5f, 1.0f));
    EXPECT_TRUE(more.items()[0]->hit_test(3.5f, 1.0f));
}

TEST_F(LayeredControlsTest, ClonesFollowTheTracksNamedWithADollar)
{
    put_mask("coin.mask", SelectionMask(8, 8, true));
    // "shine-coin" is the layer that the coin track's child "shine" selects: child name, a hyphen,
    // then the parent layer's name.
    LayeredControls layers(&m_context, m_parent,
                           layout({item("back", 0, 0, 320, 200), item("coin", 10, 10, 8, 8, "coin.mask"),
                                   item("shine-coin", 12, 12, 4, 4), item("lamp", 40, 40, 8, 8),
                                   item("lamp$1", 50, 40, 8, 8)}));
    Animation animation;
    // "coin$2" clones the layer "coin". Its named child "shine" clones "shine-coin" as
    // "shine-coin$2", and the unnamed child makes nothing.
    auto coin = track("coin$2");
    coin->add_child(track("shine"), 0.0f);
    coin->add_child(track(""), 0.0f);
    // "back" has no dollar and "lamp$1" already exists as a layer, so neither makes a clone.
    // "ghost$3" has no "ghost" layer and makes nothing, so five layers become seven.
    animation.m_tracks = {track("back"), coin, track("lamp$1"), track("ghost$3")};
    layers.instantiate_clones(animation);

    EXPECT_EQ(layers.items().size(), 7u);
    const auto coin_clone = layers.find("coin$2");
    const auto shine_clone = layers.find("shine-coin$2");
    ASSERT_TRUE(coin_clone && shine_clone);
    // Clones are appended at the end of items, even though among the parent's children they stand
    // before their originals.
    EXPECT_EQ(layers.items()[5], coin_clone);
    EXPECT_EQ(layers.items()[6], shine_clone);
    EXPECT_NE(coin_clone, layers.find("coin"));
    EXPECT_EQ(coin_clone->m_width, 8.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<MaskedControlRenderable>(coin_clone->renderable()));
    ASSERT_TRUE(coin_clone->mask());
    // The clone shares the original's mask object rather than loading a new one.
    EXPECT_EQ(coin_clone->mask(), layers.find("coin")->mask());
    // Each clone stands just before the layer it copies.
    EXPECT_EQ(names(m_parent->children()), (std::vector<std::string>{"back", "coin$2", "coin", "shine-coin$2",
                                                                      "shine-coin", "lamp", "lamp$1"}));

    // Clones already there are not made again.
    layers.instantiate_clones(animation);
    EXPECT_EQ(layers.items().size(), 7u);
}

TEST_F(LayeredControlsTest, AChildCloneWithoutItsLayerNamesTheLayer)
{
    LayeredControls layers(&m_context, m_parent, layout({item("coin", 10, 10, 8, 8)}));
    Animation animation;
    auto coin = track("coin$2");
    // This child needs a layer "spark-coin", which the layout lacks.
    coin->add_child(track("spark"), 0.0f);
    animation.m_tracks = {coin};
    try {
        layers.instantiate_clones(animation);
        FAIL() << "cloned a missing layer";
    } catch (const kq::Exception& failure) {
        // Unlike a missing top-level layer, a missing child layer raises an exception whose
        // message names the layer it looked for.
        EXPECT_NE(failure.message().format().find("spark-coin"), std::string::npos);
    }
}

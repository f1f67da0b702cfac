/*
 * Checks the loading screen built from the generated "loading_screen" layout and its progress
 * animation. Constructing the screen gives it two children: a panel named "dummy" centred in the
 * screen, holding one disabled layer per layout item, and a cursor holder covering the whole
 * screen. Progress stored with set_progress, from any thread, is only posed at the next update,
 * and that pose sets which of the ten block layers are visible. Hiding fills the bar at once,
 * input reaches no layer, and a missing asset stops construction with a message naming it. The
 * last test draws one frame on the software device and compares it pixel by pixel with a picture
 * built from the layout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devices/soft/LoadedSoftDevice.h"
#include "devices/soft/SoftDeviceFixture.h"
#include "ho_game/flow/LoadingScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CursorHolderControl.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/GeneratedRenderData.h"

using kq::ho_game::LoadingScreen;
using kq::user_interface::BaseControl;
using kq::user_interface::UserInterfaceMessage;

namespace {

// The bar's blocks are the layers loading_block_0 to loading_block_9; blocks and first_blocks both
// build strings of this length.
constexpr int block_count = 10;

// The contexts the loading screen reads besides the render data's.
void add_layout_contexts(kq::resource_manager::ResourceContextManager& manager)
{
    const auto& streams = manager.stream_manager();
    auto& contexts = manager.contexts();
    // Assigning by key replaces whatever is registered, so calling this again restores a context a
    // test set to null, as AMissingAssetIsNamed does before each round.
    contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);
    contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
    contexts["rt_layered_animation"] = std::make_shared<kq::base_game::AnimationResourceContext>(streams);
}

// Searches one level only and returns the first match; throwing rather than returning null turns a
// missing layer into a test error that carries its name.
BaseControl& child(const BaseControl& parent, const std::string& name)
{
    for (const auto& c : parent.children()) {
        if (c->m_name == name) {
            return *c;
        }
    }
    throw std::runtime_error("no child " + name);
}

// The generated layout and animation on the recording device, in a
// 1024 x 768 design area.
class LoadingScreenTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    // Runs after the base has built m_data and before any test constructs a LoadingScreen, whose
    // constructor reads these contexts.
    LoadingScreenTest() { add_layout_contexts(*m_data.manager()); }

    // Sizes the root to the design area and attaches the screen under it, so messages sent through
    // the dispatcher reach it; a test that builds several screens removes each one again.
    std::shared_ptr<LoadingScreen> make_screen()
    {
        auto screen = std::make_shared<LoadingScreen>(1024.0f, 768.0f, &m_context);
        m_context.root()->set_size(1024.0f, 768.0f);
        m_context.root()->add_child(screen);
        return screen;
    }

    // "1" for each block shown, in bar order.
    static std::string blocks(const LoadingScreen& screen)
    {
        std::string shown;
        // Reads m_visible, not what is drawn: with the first three blocks visible the result is
        // "1110000000".
        const BaseControl& dummy = child(screen, "dummy");
        for (int i = 0; i < block_count; ++i) {
            shown += child(dummy, "loading_block_" + std::to_string(i)).m_visible ? "1" : "0";
        }
        return shown;
    }

    static std::string first_blocks(int count)
    {
        // count must lie between 0 and block_count, otherwise the second length wraps;
        // first_blocks(4) gives "1111000000".
        return std::string(size_t(count), '1') + std::string(size_t(block_count - count), '0');
    }

    void dispatch(int32_t type, int32_t x, int32_t y)
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(type, x, y));
    }

    kq::user_interface::testing::FakeCursorSystem m_cursors;
    // Declared after m_cursors because it is built from it; members initialise in declaration
    // order, so swapping the two lines would pass an unconstructed cursor system.
    kq::user_interface::UserInterfaceContext m_context{m_render_context, m_cursors};
};

} // namespace

// The layout centred under a cursor holder over the whole screen, every layer
// off for input, the bar empty at time 0.
TEST_F(LoadingScreenTest, BuildsTheCentredLayoutUnderTheWaitCursorHolder)
{
    const auto screen = make_screen();
    EXPECT_EQ(screen->m_name, "Loading Screen");
    EXPECT_EQ(screen->m_width, 1024.0f);
    EXPECT_EQ(screen->m_height, 768.0f);
    ASSERT_EQ(screen->children().size(), 2u);
    EXPECT_EQ(screen->children()[0]->m_name, "dummy");
    EXPECT_EQ(screen->children()[1]->m_name, "default_cursor_holder");

    const auto layout = kq::base_game::get_level_desc("loading_screen");
    ASSERT_TRUE(layout);
    BaseControl& dummy = *screen->children()[0];
    EXPECT_EQ(dummy.m_width, float(layout->m_original_width));
    EXPECT_EQ(dummy.m_height, float(layout->m_original_height));
    // The division is done on integers before the conversion, so an odd leftover width rounds
    // down: a 401-wide layout gives (1024 - 401) / 2 = 311.
    EXPECT_EQ(dummy.local_transform().e41, float((1024 - layout->m_original_width) / 2));
    EXPECT_EQ(dummy.local_transform().e42, float((768 - layout->m_original_height) / 2));
    ASSERT_EQ(dummy.children().size(), layout->m_items.size());
    for (size_t i = 0; i < layout->m_items.size(); ++i) {
        const BaseControl& layer = *dummy.children()[i];
        const kq::base_game::LevelDescItem& item = layout->m_items[i];
        SCOPED_TRACE(item.m_name);
        EXPECT_EQ(layer.m_name, item.m_name);
        EXPECT_FALSE(layer.m_enabled);
        // The pose keeps every layer where the layout puts it.
        EXPECT_EQ(layer.local_transform().e41, float(item.m_bounds.min.x));
        EXPECT_EQ(layer.local_transform().e42, float(item.m_bounds.min.y));
        EXPECT_EQ(layer.world_color().a, 1.0f);
    }
    EXPECT_TRUE(child(dummy, "loading_back").m_visible);
    EXPECT_EQ(blocks(*screen), first_blocks(0));
    // Time 0 means no update has posed any progress yet.
    EXPECT_EQ(screen->progress_animation()->m_time, 0.0f);

    const auto* holder = dynamic_cast<const kq::base_game::CursorHolderControl*>(screen->children()[1].get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_width, 1024.0f);
    EXPECT_EQ(holder->m_height, 768.0f);
    EXPECT_EQ(holder->m_cursor_name, "wait.ani");
    EXPECT_EQ(holder->m_state, kq::user_interface::cs_inside);
}

// The worker's value waits for the next update, which poses it once; the
// last value stored before an update wins.
TEST_F(LoadingScreenTest, ProgressFromTheWorkerIsPosedOnlyAtTheNextUpdate)
{
    struct Case
    {
        uint32_t loaded;
        uint32_t expected;
        float time;
        int shown;
    };
    // Each case starts from a bar posed at 0.3.
    const Case cases[] = {
        {0, 0, 0.3f, 3},
        {50, 100, 0.5f, 5},
        {150, 100, 1.0f, 10},
        {100, 100, 1.0f, 10},
        {0, 100, 0.0f, 0},
        // Unsigned counts near 2^32, divided as floating-point values.
        {0xFFFFFFFFu, 0xFFFFFFFEu, 1.0f, 10},
        {0x80000000u, 0xFFFFFFFFu, 0.5f, 5},
        {0x40000000u, 0xFFFFFFFFu, 0.25f, 2},
        {0xE6666666u, 0xFFFFFFFFu, 0.9f, 9},
        {1u, 0xFFFFFFFFu, float(1.0 / 4294967295.0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " of " + std::to_string(c.expected));
        const auto screen = make_screen();
        // Each case starts from its own screen posed at 0.3 (30 of 100 and a zero-second update),
        // so the worker's value is judged against a known earlier pose.
        screen->set_progress(30, 100);
        screen->update(0.0f);
        ASSERT_FLOAT_EQ(screen->progress_animation()->m_time, 0.3f);

        std::thread worker([&] { screen->set_progress(c.loaded, c.expected); });
        // Joining before any check makes sure the worker's store has finished; the capture by
        // reference stays valid because the join comes first.
        worker.join();
        EXPECT_FLOAT_EQ(screen->progress_animation()->m_time, 0.3f);
        EXPECT_EQ(blocks(*screen), first_blocks(3));

        screen->update(0.02f);
        // In every row the block count is the posed time times ten, rounded down. For example
        // 0x80000000 of 0xFFFFFFFF poses about 0.5 and shows five blocks. Loaded 150 of 100 stops
        // at 1.0, and 0 of 0 leaves the earlier 0.3 in place.
        EXPECT_FLOAT_EQ(screen->progress_animation()->m_time, c.time);
        EXPECT_EQ(blocks(*screen), first_blocks(c.shown));
        // Detaches this case's screen so the next make_screen does not pile loading screens under
        // the root.
        m_context.root()->remove_child(screen.get());
    }

    const auto screen = make_screen();
    std::thread worker([&] {
        screen->set_progress(90, 100);
        screen->set_progress(40, 100);
        // Three stores come before any update: the bar shows 40 of 100 as four blocks, so 90 was
        // overwritten and 7 of 0 did not replace the stored value.
        screen->set_progress(7, 0);
    });
    worker.join();
    screen->update(0.0f);
    EXPECT_EQ(blocks(*screen), first_blocks(4));
    // Posed once: a block changed afterwards keeps its state through the next updates.
    child(child(*screen, "dummy"), "loading_block_0").m_visible = false;
    // Nothing new was stored since the last pose, so these updates leave block 0 hidden while
    // blocks 1 to 3 stay shown.
    screen->update(0.02f);
    screen->update(0.02f);
    EXPECT_EQ(blocks(*screen), "0111000000");
}

// Going out, the bar is full at once, and a value stored earlier does not
// pull it back afterwards.
TEST_F(LoadingScreenTest, HidingFillsTheBar)
{
    const auto screen = make_screen();
    screen->set_progress(20, 100);
    // The bar is posed at 1.0 here, with no update; the update at the end shows that the earlier
    // 20 of 100 is not applied afterwards.
    screen->on_hide_begin();
    EXPECT_EQ(screen->progress_animation()->m_time, 1.0f);
    EXPECT_EQ(blocks(*screen), first_blocks(10));
    screen->update(0.02f);
    EXPECT_EQ(blocks(*screen), first_blocks(10));
}

// Showing selects the wait cursor; moves anywhere over the screen keep it,
// and presses and releases reach no layer and no handler.
TEST_F(LoadingScreenTest, ClicksDoNothingAndTheCursorWaits)
{
    const auto screen = make_screen();
    int clicks = 0;
    std::vector<BaseControl*> layers;
    for (const auto& layer : child(*screen, "dummy").children()) {
        layers.push_back(layer.get());
        if (auto* button = dynamic_cast<kq::user_interface::BaseButtonControl*>(layer.get())) {
            // Click and press both count into one counter, so a reaction of either kind on any
            // button layer fails the final check.
            button->m_click = [&clicks] { ++clicks; };
            button->m_press = [&clicks] { ++clicks; };
        }
    }

    screen->on_show_begin();
    EXPECT_EQ(m_cursors.m_calls, (kq::user_interface::testing::Log{"set wait", "show"}));

    const auto layout = kq::base_game::get_level_desc("loading_screen");
    ASSERT_TRUE(layout);
    const int32_t left = (1024 - layout->m_original_width) / 2;
    const int32_t top = (768 - layout->m_original_height) / 2;
    // Over the fourth block, over the back, outside the panel.
    const int32_t points[][2] = {{left + 16 + 27 * 3 + 5, top + 50}, {left + 5, top + 5}, {10, 10}};
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point[0]) + ", " + std::to_string(point[1]));
        m_cursors.m_calls.clear();
        dispatch(kq::user_interface::uim_cursor_move, point[0], point[1]);
        int shapes = 0;
        for (const std::string& call : m_cursors.m_calls) {
            // rfind at position 0 is a prefix test, so only calls beginning with "set " count as
            // shape changes; a "show" call is ignored here.
            if (call.rfind("set ", 0) == 0) {
                EXPECT_EQ(call, "set wait");
                ++shapes;
            }
        }
        EXPECT_GT(shapes, 0);
        dispatch(kq::user_interface::uim_left_button_down, point[0], point[1]);
        dispatch(kq::user_interface::uim_left_button_up, point[0], point[1]);
        for (BaseControl* layer : layers) {
            EXPECT_FALSE(layer->hovered()) << layer->m_name;
            EXPECT_FALSE(layer->pressed()) << layer->m_name;
        }
    }
    EXPECT_EQ(clicks, 0);
    // Input changed no progress: the bar is still empty.
    EXPECT_EQ(blocks(*screen), first_blocks(0));
}

// Without its layout or its animation the screen cannot stand: the engine
// exception names what is missing.
TEST_F(LoadingScreenTest, AMissingAssetIsNamed)
{
    // Each pair holds a resource context key and the word the message should contain when that
    // context is null.
    const char* const cases[][2] = {{"rt_level_desc", "layout"}, {"rt_layered_animation", "animation"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Re-registering all three first leaves each round short of only its own context, since
        // the round before nulled another one.
        add_layout_contexts(*m_data.manager());
        m_data.manager()->contexts()[kq::low_level_logic::NamedId(c[0])] = nullptr;
        try {
            // Built on the stack rather than through make_screen, because construction is expected
            // to throw before anything is attached.
            LoadingScreen screen(1024.0f, 768.0f, &m_context);
            ADD_FAILURE() << "no exception";
        } catch (const kq::Exception& e) {
            const std::string text = e.message().format();
            // For example, the first round looks for "missing layout loading_screen".
            EXPECT_NE(text.find("missing " + std::string(c[1]) + " loading_screen"), std::string::npos) << text;
        }
    }
}

// One frame at half progress through the renderer and the software device:
// the panel centred on black, its back and the first five blocks in the
// colours of their generated textures, the other five not drawn.
TEST(LoadingScreenDraw, HalfProgressDrawsTheFirstFiveBlocks)
{
    using kq::test_support::argb;
    using kq::test_support::Picture;
    constexpr uint32_t width = 400;
    constexpr uint32_t height = 300;

    kq::test_support::GeneratedRenderData data;
    add_layout_contexts(*data.manager());
    const kq::test_support::LoadedSoftDevice loaded(width, height);
    const std::shared_ptr<kq::graphics::GraphicsDevice>& device = loaded.device();
    {
        const auto render_context = std::make_shared<kq::render_system::RenderContext>(device);
        kq::user_interface::testing::FakeCursorSystem cursors;
        kq::user_interface::UserInterfaceContext context(render_context, cursors);
        kq::user_interface::SimpleUserInterfaceRenderer renderer(&context);
        context.root()->set_size(float(width), float(height));
        const auto screen = std::make_shared<LoadingScreen>(float(width), float(height), &context);
        context.root()->add_child(screen);
        screen->set_progress(50, 100);
        // The zero-second update poses the stored 50 of 100; without it the frame would show the
        // bar as construction left it, with no blocks.
        screen->update(0.0f);

        device->m_color[0] = 0.0f;
        device->m_color[1] = 0.0f;
        device->m_color[2] = 0.0f;
        device->m_color[3] = 1.0f;
        // Clears to the opaque black set just above, which is the background of the expected
        // picture.
        device->clear(kq::graphics::cf_target | kq::graphics::cf_z_buffer | kq::graphics::cf_stencil, 1.0f, 0);
        device->begin_scene();
        renderer.prepare();
        renderer.render(render_context.get());
        device->end_scene();
        device->present();
        const auto& frame = loaded.soft().presented_frame();
        const Picture drawn{frame.width(), frame.height(), frame.pixels()};

        // Composed from the layout's rectangles and each texture's texel.
        const auto layout = kq::base_game::get_level_desc("loading_screen");
        ASSERT_TRUE(layout);
        const int32_t left = int32_t(width - layout->m_original_width) / 2;
        const int32_t top = int32_t(height - layout->m_original_height) / 2;
        Picture expected{width, height, std::vector<uint32_t>(size_t(width) * height, argb(0, 0, 0, 255))};
        int drawn_blocks = 0;
        for (const kq::base_game::LevelDescItem& item : layout->m_items) {
            const bool block = item.m_name.rfind("loading_block_", 0) == 0;
            // 14 is the length of "loading_block_", so the substring is the block's index; blocks
            // 5 to 9 are skipped because they are not drawn at half progress.
            if (block && std::stoi(item.m_name.substr(14)) >= 5) {
                continue;
            }
            drawn_blocks += block ? 1 : 0;
            const auto stream = data.manager()->stream_manager()->open_input(item.m_texture_resource);
            ASSERT_TRUE(stream) << item.m_texture_resource.m_name;
            kq::image::Image texture(1, 1);
            // Only the first texel's colour is used for the whole rectangle, with alpha forced to
            // 255, so the comparison assumes each layer draws as one flat colour.
            kq::image::Image::load(*stream, kq::image::image_type(item.m_texture_resource.m_name), texture,
                                   item.m_texture_resource.m_name);
            const uint8_t* p = texture.pixels().data();
            const uint32_t colour = argb(p[0], p[1], p[2], 255);
            // Bounds are half-open: max.x and max.y are not painted.
            for (int32_t y = item.m_bounds.min.y; y < item.m_bounds.max.y; ++y) {
                for (int32_t x = item.m_bounds.min.x; x < item.m_bounds.max.x; ++x) {
                    // Later layout items overwrite earlier ones, so the picture is painted in
                    // layout order.
                    expected.m_pixels[size_t(top + y) * width + size_t(left + x)] = colour;
                }
            }
        }
        EXPECT_EQ(drawn_blocks, 5);
        // An empty string means the two pictures match at every pixel.
        EXPECT_EQ(kq::test_support::first_difference(drawn, expected), "");
    }
}

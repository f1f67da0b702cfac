#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSoftDevice.h"
#include "SoftDeviceFixture.h"
#include "support/GeneratedRenderData.h"
#include "kq/base_game/BlackRectangleRenderable.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/RenderContext.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"
#include "kq/user_interface/StretchRectanglePrimitive.h"
#include "kq/user_interface/StretchRectangleRenderable.h"

namespace {

using namespace kq::graphics;
using namespace kq::user_interface;
using kq::mathematics::Vector2;
using kq::test_support::argb;
using kq::test_support::blended;
using kq::test_support::first_difference;
using kq::test_support::Picture;

constexpr uint32_t ui_frame_width = 128;
constexpr uint32_t ui_frame_height = 80;
constexpr uint32_t ui_background = 0xFF204060u;

// Draws the slider's track and, over it, the check box's mark: the two
// quad primitives as a renderable of the game would hold them.
class TrackAndMarkRenderable : public BaseControlRenderable
{
public:
    explicit TrackAndMarkRenderable(const std::shared_ptr<kq::render_system::RenderContext>& render_context)
        : m_track(render_context, Vector2<float>(186, 90), Vector2<float>(27, 24), Vector2<float>(13, 12),
                  Vector2<float>(0, 0))
        , m_mark(render_context, Vector2<float>(190, 57), Vector2<float>(32, 32))
    {
        m_track.set_size(60, 24);
        m_track.rebuild();
        m_mark.set_position(40, -4);
        m_mark.rebuild();
    }

    int32_t type_id() const override { return -1; }
    uint32_t render_pass() const override { return 16; }
    void render(kq::render_system::RenderParameters& parameters) override
    {
        m_track.render(parameters);
        m_mark.render(parameters);
    }

private:
    StretchRectanglePrimitive m_track;
    RectanglePrimitive m_mark;
};

// The atlas as the generator wrote it, read straight from the data.
class Atlas
{
public:
    explicit Atlas(kq::resource_manager::ResourceContextManager& manager)
    {
        const kq::resource_manager::ResourceID id(kq::low_level_logic::NamedId("rt_texture"), "user_interface.png", 0);
        const auto stream = manager.stream_manager()->open_input(id);
        EXPECT_TRUE(stream);
        if (stream) {
            kq::image::Image::load(*stream, kq::image::image_type(id.m_name), m_picture, id.m_name);
        }
    }

    // 0xAARRGGBB.
    uint32_t texel(int x, int y) const
    {
        const uint8_t* p = m_picture.pixels().data() + (size_t(y) * size_t(m_picture.width()) + size_t(x)) * 4;
        return argb(p[0], p[1], p[2], p[3]);
    }

private:
    kq::image::Image m_picture;
};

// One axis of a quad strip: breakpoints in the control's pixels and the atlas
// pixels they show. The texel under pixel p is found where the pixel's
// centre falls between two breakpoints.
struct Axis
{
    std::vector<float> positions;
    std::vector<float> texels;

    int texel_at(int p) const
    {
        const float centre = float(p) + 0.5f;
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            if (centre >= positions[i] && centre < positions[i + 1]) {
                const float t = (centre - positions[i]) / (positions[i + 1] - positions[i]);
                return int(std::floor(texels[i] + t * (texels[i + 1] - texels[i])));
            }
        }
        return -1;
    }
};

struct Clip
{
    int left, top, right, bottom;
};

// Lays a quad strip at (x, y) over the expected picture within the clip.
void lay(Picture& picture, const Atlas& atlas, int x, int y, const Axis& across, const Axis& down, const Clip& clip)
{
    for (int py = std::max(clip.top, 0); py < std::min<int>(clip.bottom, int(ui_frame_height)); ++py) {
        for (int px = std::max(clip.left, 0); px < std::min<int>(clip.right, int(ui_frame_width)); ++px) {
            const int u = across.texel_at(px - x);
            const int v = down.texel_at(py - y);
            if (u < 0 || v < 0) {
                continue;
            }
            uint32_t& pixel = picture.m_pixels[size_t(py) * ui_frame_width + size_t(px)];
            pixel = blended(atlas.texel(u, v), pixel);
        }
    }
}

// A 1:1 cut of the atlas.
Axis straight(float length, float origin)
{
    return Axis{{0, length}, {origin, origin + length}};
}

} // namespace

// A small tree through the renderer and the software device, loaded by path
// as the program loads it: an image of a grid, a nine-patch frame stretched
// both ways, the two quad primitives, and a clipping control whose child
// hangs over its edges. The expected frame is laid from the atlas's own texels.
TEST(UserInterfaceFrame, ASmallTreeDrawsAsLaidOutFromTheAtlas)
{
    kq::test_support::GeneratedRenderData data;
    const kq::test_support::LoadedSoftDevice loaded(ui_frame_width, ui_frame_height);
    const std::shared_ptr<GraphicsDevice>& device = loaded.device();
    kq::graphics_soft_pc::SoftGraphicsDevice* soft = &loaded.soft();
    const Atlas atlas(*data.manager());

    {
        const auto render_context = std::make_shared<kq::render_system::RenderContext>(device);
        kq::user_interface::testing::FakeCursorSystem cursors;
        UserInterfaceContext context(render_context, cursors);
        SimpleUserInterfaceRenderer renderer(&context);
        BaseControl& root = *context.root();
        root.set_size(float(ui_frame_width), float(ui_frame_height));
        auto add = [&](BaseControl& parent, const char* name, float x, float y, float width, float height,
                       const std::shared_ptr<BaseControlRenderable>& renderable) {
            auto control = std::make_shared<BaseControl>(name, &context);
            control->set_position(x, y);
            control->set_renderable(renderable);
            control->set_size(width, height);
            parent.add_child(control);
            return control;
        };

        // Image 3 of a grid of 8 x 8 images from (145, 0), two to a row: (153, 8).
        auto images = std::make_shared<SimpleImageSetRenderable>(render_context, Vector2<float>(145, 0),
                                                                 Vector2<float>(8, 8), 2);
        images->set_image_index(3);
        add(root, "image", 4, 4, 8, 8, images);
        add(root, "nine", 16, 2, 70, 36,
            std::make_shared<StretchRectangleRenderable>(render_context, Vector2<float>(181, 0),
                                                         Vector2<float>(50, 50), 8.0f));
        add(root, "primitives", 4, 42, 60, 24, std::make_shared<TrackAndMarkRenderable>(render_context));
        auto clip = add(root, "clip", 92, 44, 24, 20, nullptr);
        clip->m_clip_children = true;
        add(*clip, "hanging", -8, -6, 32, 32,
            std::make_shared<SimpleImageSetRenderable>(render_context, Vector2<float>(190, 57),
                                                       Vector2<float>(32, 32), 1));
        // Beyond the clip: the scissor keeps it off the picture.
        add(*clip, "beyond", 26, 0, 8, 8, std::make_shared<kq::base_game::BlackRectangleRenderable>(render_context));

        device->m_color[0] = float(ui_background & 0xFF) / 255.0f;
        device->m_color[1] = float((ui_background >> 8) & 0xFF) / 255.0f;
        device->m_color[2] = float((ui_background >> 16) & 0xFF) / 255.0f;
        device->m_color[3] = 1.0f;
        device->clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
        device->begin_scene();
        renderer.prepare();
        renderer.render(render_context.get());
        device->end_scene();
        device->present();
        const auto& frame = soft->presented_frame();
        const Picture drawn{frame.width(), frame.height(), frame.pixels()};

        Picture expected{ui_frame_width, ui_frame_height,
                         std::vector<uint32_t>(ui_frame_width * ui_frame_height, ui_background)};
        const Clip screen{0, 0, int(ui_frame_width), int(ui_frame_height)};
        lay(expected, atlas, 4, 4, straight(8, 153), straight(8, 8), screen);
        lay(expected, atlas, 16, 2, Axis{{0, 8, 62, 70}, {181, 189, 223, 231}}, Axis{{0, 8, 28, 36}, {0, 8, 42, 50}},
            screen);
        lay(expected, atlas, 4, 42, Axis{{0, 13, 30, 47, 60}, {186, 199, 199.5f, 200, 213}}, straight(24, 90), screen);
        lay(expected, atlas, 44, 38, straight(32, 190), straight(32, 57), screen);
        lay(expected, atlas, 84, 38, straight(32, 190), straight(32, 57), Clip{92, 44, 116, 64});
        EXPECT_EQ(first_difference(drawn, expected), "");
    }
}

/*
 * Tests ChangedRegion, which keeps a bounded list of non-overlapping rectangles that covers every
 * rectangle added to it. The tests check it both directly and through the soft device, which draws
 * into a hidden window under SDL's dummy video driver. The first two tests add rectangles and
 * inspect what is kept. The device tests draw the same frames through SoftDeviceFixture in several
 * modes, compare each presented frame with one drawn whole, and read the window surface back to
 * see what was copied. WindowFixture brings up SDL video around each test, and each test releases
 * its device before it destroys its window.
 */
#include <array>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "SoftDeviceFixture.h"
#include "kq/graphics_soft_pc/ChangedRegion.h"

namespace {

using namespace kq::graphics;
using kq::graphics_soft_pc::ChangedRegion;
using kq::graphics_soft_pc::ClipRect;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::random_below;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::TestSprite;
using kq::test_support::Vertex;

// Intersecting two rectangles and testing for emptiness means that rectangles which only share an
// edge count as apart, since their intersection has zero width.
bool rectangles_overlap(const ClipRect& a, const ClipRect& b)
{
    return !a.intersection(b).empty();
}

TEST(ChangedRegionTest, RectanglesStayApartUnlessTheyOverlapOrLieClose)
{
    struct Case
    {
        const char* name;
        std::vector<ClipRect> added;
        std::vector<ClipRect> expected;
    };
    // Each case adds its rectangles in order and expects exactly this kept list, in this order. In
    // the "close enough" case the gap is 4 pixels (40 to 44), so the two are joined into 0..84. In
    // the "empty" case, {30,30,30,60} has zero width and {50,50,40,60} has its right edge left of
    // its left edge, so neither is kept.
    const std::vector<Case> cases = {
        {"far apart", {{0, 0, 10, 10}, {500, 400, 520, 420}}, {{0, 0, 10, 10}, {500, 400, 520, 420}}},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 0, 150, 150}}},
        {"side by side", {{0, 0, 100, 100}, {100, 0, 200, 100}}, {{0, 0, 200, 100}}},
        {"close enough to join cheaply", {{0, 0, 40, 40}, {44, 0, 84, 40}}, {{0, 0, 84, 40}}},
        {"held by one already there", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        {"empty", {{0, 0, 10, 10}, {30, 30, 30, 60}, {50, 50, 40, 60}}, {{0, 0, 10, 10}}},
        // The third joins the first, and then reaches the second.
        {"a join that reaches another",
         {{0, 0, 100, 100}, {200, 0, 300, 100}, {90, 40, 210, 60}},
         {{0, 0, 300, 100}}},
    };
    for (const Case& c : cases) {
        ChangedRegion region;
        for (const ClipRect& rect : c.added) {
            region.add(rect);
        }
        // The size is asserted before the loop so that the indexing below stays within the kept
        // list.
        ASSERT_EQ(region.rectangles().size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const ClipRect& r = region.rectangles()[i];
            const ClipRect& e = c.expected[i];
            EXPECT_TRUE(r.m_left == e.m_left && r.m_top == e.m_top && r.m_right == e.m_right
                        && r.m_bottom == e.m_bottom)
                << c.name << ": " << r.m_left << ", " << r.m_top << " - " << r.m_right << ", " << r.m_bottom;
        }
    }
}

// Past the most rectangles it keeps, the two whose join wastes least are
// joined; whatever is added, every added rectangle lies inside one kept
// rectangle, and no two kept ones overlap.
TEST(ChangedRegionTest, ManyRectanglesAreHeldByFewThatNeverOverlap)
{
    // This fills the list with 10×10 squares 200 apart on one row, then adds one more at y=300 to
    // force a join. Joining the first two gives 0..210 × 0..10, an area of 2100 that wastes 1900.
    // Joining the new square with the first gives 0..10 × 0..310, which wastes 2900. So the row
    // pair is the one joined.
    ChangedRegion cheapest;
    for (int32_t i = 0; i < int32_t(ChangedRegion::max_rectangles); ++i) {
        cheapest.add(ClipRect{i * 200, 0, i * 200 + 10, 10});
    }
    cheapest.add(ClipRect{0, 300, 10, 310});
    ASSERT_EQ(cheapest.rectangles().size(), ChangedRegion::max_rectangles);
    EXPECT_TRUE(cheapest.covers(ClipRect{0, 0, 210, 10})) << "the nearest two are joined";
    EXPECT_TRUE(cheapest.covers(ClipRect{0, 300, 10, 310}));

    for (int round = 0; round < 200; ++round) {
        ChangedRegion region;
        std::vector<ClipRect> added;
        const uint32_t count = 1 + random_below(40);
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t x = int32_t(random_below(1000));
            const int32_t y = int32_t(random_below(700));
            // A width or height of random_below(120) may be 0, which gives an empty rectangle;
            // such rectangles are excused from the coverage check below.
            added.push_back(ClipRect{x, y, x + int32_t(random_below(120)), y + int32_t(random_below(120))});
            region.add(added.back());
        }
        const auto& kept = region.rectangles();
        ASSERT_LE(kept.size(), ChangedRegion::max_rectangles);
        // This sums the kept rectangles' areas. Because none of them overlap, region.area() must
        // equal this sum.
        int64_t added_area = 0;
        for (const ClipRect& rect : added) {
            ASSERT_TRUE(rect.empty() || region.covers(rect)) << "round " << round;
        }
        for (size_t a = 0; a < kept.size(); ++a) {
            ASSERT_FALSE(kept[a].empty());
            added_area += ChangedRegion::area_of(kept[a]);
            for (size_t b = a + 1; b < kept.size(); ++b) {
                ASSERT_FALSE(rectangles_overlap(kept[a], kept[b])) << "round " << round;
            }
        }
        EXPECT_EQ(region.area(), added_area);
    }
}

// Only the size and the native window are set; every other setting keeps its default.
GraphicsDeviceSettings window_settings(int32_t width, int32_t height, void* window)
{
    GraphicsDeviceSettings settings;
    settings.m_width = width;
    settings.m_height = height;
    settings.m_window = window;
    return settings;
}

// What the window shows, as 0xFFRRGGBB.
Picture window_picture(SDL_Window* window)
{
    // Each pixel is read as 4 bytes and turned into RGB through the surface's format, so channel
    // order does not matter. Alpha is forced to 255, so an untouched zeroed pixel reads as
    // 0xFF000000.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Picture picture{uint32_t(surface->w), uint32_t(surface->h), {}};
    picture.m_pixels.resize(size_t(surface->w) * size_t(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            uint32_t value = 0;
            std::memcpy(&value, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, sizeof value);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            picture.m_pixels[size_t(y) * size_t(surface->w) + size_t(x)] = kq::test_support::argb(r, g, b, 255);
        }
    }
    return picture;
}

// The window has no alpha, so a device frame is compared with the window's picture only after
// every pixel's alpha is set.
Picture with_full_alpha(Picture picture)
{
    for (uint32_t& pixel : picture.m_pixels) {
        pixel |= 0xFF000000u;
    }
    return picture;
}

Picture picture_of(const kq::graphics_soft_pc::FrameBuffer& frame)
{
    return Picture{frame.width(), frame.height(), frame.pixels()};
}

// Whether the window shows the frame, when its surface has the frame's layout.
bool window_shows(SDL_Window* window, const kq::graphics_soft_pc::FrameBuffer& frame)
{
    // Raw surface words are compared with the frame's rows using only the low 24 bits, so alpha is
    // ignored. The second device test asserts this 0xRRGGBB layout before relying on it.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    for (uint32_t y = 0; y < frame.height(); ++y) {
        const auto* shown = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels)
                                                              + size_t(y) * size_t(surface->pitch));
        for (uint32_t x = 0; x < frame.width(); ++x) {
            if (((shown[x] ^ frame.row(y)[x]) & 0xFFFFFFu) != 0) {
                return false;
            }
        }
    }
    return true;
}

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument, 0, keeps a video driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }

    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    SDL_Window* open(int32_t width, int32_t height)
    {
        SDL_Window* window = SDL_CreateWindow("soft device", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }
};

using ChangedRegionDeviceTest = WindowFixture;

// Two squares in opposite corners move, then one leaves the middle of the
// list: each frame draws and shows only around the squares, though together
// they span the whole target.
TEST_F(ChangedRegionDeviceTest, ChangesFarApartAreDrawnAndShownApart)
{
    SDL_Window* window = open(128, 96);
    ASSERT_NE(window, nullptr);
    {
        SoftDeviceFixture f(128, 96);
        ASSERT_TRUE(f.device().initialize(window_settings(128, 96, window)));
        f.use_pixel_projection();
        // Each frame clears to opaque blue and draws one 8×8 quad per position, returning what
        // end() presented.
        const auto frame = [&](const std::vector<std::pair<float, float>>& squares) {
            f.begin(0xFF0000FFu);
            for (const auto& square : squares) {
                f.draw_quad(SoftDeviceFixture::quad(square.first, square.second, square.first + 8.0f,
                                                    square.second + 8.0f, 0, 0, 1, 1));
            }
            return f.end();
        };
        // This zeroes one window pixel behind the device's back. If a later frame copies the whole
        // frame to the window, the mark is overwritten.
        const auto mark = [&](int x, int y) {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            std::memset(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 0, 4);
        };
        frame({{1.5f, 1.5f}, {60.5f, 40.5f}, {110.5f, 80.5f}});
        mark(64, 20);
        // Only the outer squares move, by 2 pixels. The changed areas sit in opposite corners, and
        // the marked pixel at (64, 20) lies between them.
        Picture shown = frame({{3.5f, 1.5f}, {60.5f, 40.5f}, {108.5f, 80.5f}});
        EXPECT_EQ(f.device().partial_frame_count(), 1u);
        EXPECT_EQ(window_picture(window).at(64, 20), 0xFF000000u) << "between the changes nothing is copied";
        Picture seen = window_picture(window);
        // The marked pixel is set back to the background colour so that the rest of the window
        // must match the presented frame exactly.
        seen.m_pixels[size_t(20) * 128 + 64] = 0xFF0000FFu;
        EXPECT_EQ(first_difference(seen, with_full_alpha(shown)), "");
        // The left square moved from 1.5 to 3.5, so column 2 is uncovered background and column 4
        // is inside the square. The right square moved to 108.5, so it now ends between columns
        // 116 and 117.
        EXPECT_EQ(shown.at(2, 4), 0xFF0000FFu);
        EXPECT_EQ(shown.at(4, 4), 0xFFFFFFFFu);
        EXPECT_EQ(shown.at(116, 84), 0xFFFFFFFFu);
        EXPECT_EQ(shown.at(117, 84), 0xFF0000FFu);

        // Dropping the middle square shifts the list. Its old place (60.5..68.5, 40.5..48.5) must
        // be redrawn as background, while the frame is still drawn partially.
        shown = frame({{3.5f, 1.5f}, {108.5f, 80.5f}});
        EXPECT_EQ(f.device().partial_frame_count(), 2u) << "a dropped square leaves the others paired";
        EXPECT_EQ(shown.at(64, 44), 0xFF0000FFu);
        // The mark survives, so the window received only the changed parts once more.
        EXPECT_EQ(window_picture(window).at(64, 20), 0xFF000000u);
        f.device().release();
    }
    SDL_DestroyWindow(window);
}

// Frames drawn only where they changed (or not at all), or only when asked
// for, against the same frames drawn whole, on one thread and on three:
// many sprites over a large target, some rotated, blended or magnified, a
// few moving at a time, now and then one added or dropped anywhere in the
// list, a frame that does not clear, or a magnified background under all of
// them. The window shows what was presented.
TEST_F(ChangedRegionDeviceTest, FramesDrawnByRectanglesOrOnDemandMatchFramesDrawnWhole)
{
    constexpr int32_t width = 640;
    constexpr int32_t height = 400;
    // One sprite in three is unrotated, and one in four is large (40 to 90) rather than 3 to 23.
    // Positions are in tenths of a pixel. The texture index is below 3, and the colour is opaque
    // and random. The two flags are random.
    const auto random_sprite = [] {
        const float angle = random_below(3) == 0 ? 0.0f : float(random_below(628)) / 100.0f;
        const float size = random_below(4) == 0 ? 40.0f + float(random_below(500)) / 10.0f
                                                : 3.0f + float(random_below(200)) / 10.0f;
        return TestSprite{float(random_below(width * 10)) / 10.0f, float(random_below(height * 10)) / 10.0f, size,
                          angle, random_below(3), 0xFF000000u | random_below(0x1000000u), random_below(2) == 0,
                          random_below(2) == 0};
    };
    SDL_Window* window = open(width, height);
    ASSERT_NE(window, nullptr);
    // window_shows compares raw words, so the window surface must be 4 bytes per pixel in 0xRRGGBB
    // order.
    const SDL_PixelFormat* format = SDL_GetWindowSurface(window)->format;
    ASSERT_TRUE(format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u
                && format->Bmask == 0xFFu);
    // Only the changes device is bound to the window. The whole device has drawing of changes
    // turned off, and the on_demand device draws only when asked.
    for (const uint32_t threads : {1u, 3u}) {
        SoftDeviceFixture changes(width, height);
        ASSERT_TRUE(changes.device().initialize(window_settings(width, height, window)));
        changes.use_pixel_projection();
        SoftDeviceFixture whole(width, height);
        whole.device().set_draw_changes_only(false);
        SoftDeviceFixture on_demand(width, height);
        on_demand.device().set_draw_on_demand(true);
        // Each device gets its own textures made from the same texels, so a sprite's texture index
        // means the same image on all three devices.
        std::array<std::vector<std::shared_ptr<DeviceTexture>>, 3> textures;
        for (int kind = 0; kind < 3; ++kind) {
            const auto texels = SoftDeviceFixture::random_texels(16, 16, kind);
            textures[0].push_back(changes.texture(16, 16, texels));
            textures[1].push_back(whole.texture(16, 16, texels));
            textures[2].push_back(on_demand.texture(16, 16, texels));
        }
        changes.device().set_threads(threads);
        whole.device().set_threads(threads);
        on_demand.device().set_threads(threads);
        std::vector<TestSprite> sprites;
        for (int i = 0; i < 16; ++i) {
            sprites.push_back(random_sprite());
        }
        for (int frame = 0; frame < 150; ++frame) {
            // Event 0 leaves the frame uncleared. Events 1 to 3 drop, add or replace a sprite.
            // Events 4 and 5 change nothing. Events 6 and above move some sprites.
            const uint32_t event = random_below(16);
            const bool cleared = event != 0;
            if (event == 1 && sprites.size() > 2) {
                sprites.erase(sprites.begin() + random_below(uint32_t(sprites.size())));
            } else if (event == 2) {
                sprites.insert(sprites.begin() + random_below(uint32_t(sprites.size()) + 1), random_sprite());
            } else if (event == 3) {
                // One leaves and one comes: the counts match, the pairs do not.
                sprites.erase(sprites.begin() + random_below(uint32_t(sprites.size())));
                sprites.insert(sprites.begin() + random_below(uint32_t(sprites.size()) + 1), random_sprite());
            } else if (event >= 6) {
                for (uint32_t moved = 0; moved <= random_below(4); ++moved) {
                    TestSprite& sprite = sprites[random_below(uint32_t(sprites.size()))];
                    sprite.m_x += float(int(random_below(81)) - 40) / 10.0f;
                    sprite.m_y += float(int(random_below(81)) - 40) / 10.0f;
                    sprite.m_angle += float(random_below(20)) / 100.0f;
                    if (random_below(4) == 0) {
                        sprite.m_texture = random_below(3);
                    }
                }
            }
            // The magnified background is on for 25 frames, then off for the next 25.
            const bool magnified_background = frame % 50 < 25;
            changes.draw_sprites(textures[0], sprites, cleared, magnified_background);
            whole.draw_sprites(textures[1], sprites, cleared, magnified_background);
            on_demand.draw_sprites(textures[2], sprites, cleared, magnified_background);
            // Every device ends and presents every frame, but the on_demand device's frame is read
            // only on some frames.
            for (SoftDeviceFixture* f : {&changes, &whole, &on_demand}) {
                f->device().end_scene();
                f->device().present();
            }
            // The whole device is the reference: its frame is drawn in full each time.
            const auto& expected = whole.device().presented_frame();
            const auto& drawn = changes.device().presented_frame();
            if (drawn.pixels() != expected.pixels()) {
                FAIL() << first_difference(picture_of(drawn), picture_of(expected)) << ", frame " << frame
                       << ", threads " << threads;
            }
            // Asked for now and then, after runs of frames never drawn.
            if (frame % 4 == 0 || frame % 7 == 0) {
                // Frames 0, 4, 7, 8, 12 and 14 are read, for example. Up to three presented frames
                // go unread between reads.
                const auto& waited = on_demand.device().presented_frame();
                if (waited.pixels() != expected.pixels()) {
                    FAIL() << first_difference(picture_of(waited), picture_of(expected)) << ", frame " << frame
                           << ", threads " << threads << ", drawn on demand";
                }
            }
            // The window belongs to the changes device, which has just been shown to match, so the
            // window must show the reference frame.
            ASSERT_TRUE(window_shows(window, expected)) << "frame " << frame << ", threads " << threads;
        }
        // Frames with events 4 and 5 change nothing, so some frames must repeat, and most frames
        // must be drawn only partially.
        EXPECT_GT(changes.device().repeated_frame_count(), 0u);
        EXPECT_GT(changes.device().partial_frame_count(), 50u);
        // The device is released while its window still exists; the window is destroyed after the
        // loop.
        changes.device().release();
    }
    SDL_DestroyWindow(window);
}

} // namespace

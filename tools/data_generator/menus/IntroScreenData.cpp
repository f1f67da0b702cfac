/*
 * Builds the intro's data: the layout "intro_new" with a sky, a cloud, five story lines and a
 * star, the animations that move and fade those layers, a wooden frame, a skip button and the
 * music. add_intro_screen runs the layout, animation and frame builders in turn, then adds the
 * skip layout and the sound. The animation tracks name the layers the layout made, so layer names
 * and page_count must agree between the two builders. intro_screen_layouts and
 * intro_screen_animations return the names written here, for the menus' loading total.
 */
#include "menus/IntroScreenData.h"

#include <string>
#include <vector>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;

// Drives the text layers, the per-page animations and the name list alike; each page needs its own
// entry in page_lines.
constexpr int32_t page_count = 5;
// The fade-in and hold keys are fixed at 0.5 s and 1.5 s, so this must stay above 1.5 for each
// page's keys to stay in time order.
constexpr float page_seconds = 2.0f;
constexpr int32_t page_x = 32;
constexpr int32_t page_y = 340;
constexpr int32_t page_width = 960;
constexpr int32_t page_height = 90;
constexpr int32_t cloud_width = 300;
constexpr int32_t cloud_height = 90;
constexpr int32_t star_size = 40;

const wchar_t* const page_lines[page_count] = {
    L"Tova Merel keeps the keys of the Quorin Vault.",
    L"One night the vault stands open and empty.",
    L"A trail of clues leads across five lands.",
    L"Every hidden thing tells a part of the story.",
    L"Find them, and the vault gives up its secret.",
};

// Pages count from 1, giving "page_1" to "page_5", the layer and track name of each line.
std::string page_name(int32_t page)
{
    return "page_" + std::to_string(page);
}

void add_intro_layout(DataSet& data)
{
    LayoutLayers layers;
    // A 32 x 48 gradient that brightens downward: row y gives red 10 + y, green 12 + y and blue 40
    // + 2y, so the bottom row is (57, 59, 134).
    add_layout_texture(data, "intro_sky.png", png_file(32, 48, 3, [](int32_t, int32_t y, uint8_t* p) {
                           p[0] = uint8_t(10 + y);
                           p[1] = uint8_t(12 + y);
                           p[2] = uint8_t(40 + 2 * y);
                       }));
    // The last two numbers are the texture's own size, so the 32 x 48 picture is stretched over
    // the whole 1024 x 768 area.
    layers.push_back({"sky", "intro_sky.png", 0, 0, 1024, 768, 32, 48});
    const std::string cloud = png_file(cloud_width, cloud_height, 4, [](int32_t x, int32_t y, uint8_t* p) {
        // d is the squared distance from the centre (150, 45) in half-widths and half-heights, so
        // d < 1 is an ellipse filling the picture; alpha falls from 120 at the centre to 0 at the
        // rim, e.g. 90 at (75, 45) where d = 0.25.
        const float dx = (float(x) - 150.0f) / 150.0f;
        const float dy = (float(y) - 45.0f) / 45.0f;
        const float d = dx * dx + dy * dy;
        p[0] = 200;
        p[1] = 206;
        p[2] = 226;
        p[3] = d < 1.0f ? uint8_t(120.0f * (1.0f - d)) : 0;
    });
    add_layout_texture(data, "intro_cloud.png", cloud);
    layers.push_back({"cloud", "intro_cloud.png", 0, 80, cloud_width, cloud_height});
    for (int32_t page = 1; page <= page_count; ++page) {
        // All five lines share one place, 32 to 992 across, on a ground with alpha 0; their
        // animations show them one at a time.
        layers.push_back(text_layer(data, "intro", page_name(page), page_lines[page - 1], page_x, page_y, page_width,
                                    page_height, {240, 226, 190, 0}, {240, 226, 190}, 34));
    }
    // Only one star layer is made; page 3's tracks "star$1" and "star$2" place copies of it.
    layers.push_back(plain_layer(data, "intro", "star", 200, 150, star_size, star_size, {255, 246, 210, 255}));
    add_layout(data, "intro_new", layers);
}

void add_intro_animations(DataSet& data)
{
    {
        Animation background;
        // The sky's two keys hold it still for the 8 s the cloud takes from x = -300, just off the
        // left edge, to 1024, just off the right.
        background.m_tracks.push_back(posed_track("sky", 1024, 768, {{0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}}));
        background.m_tracks.push_back(posed_track(
            "cloud", cloud_width, cloud_height, {{0.0f, float(-cloud_width), 80.0f}, {8.0f, 1024.0f, 80.0f}}));
        add_animation_file(data, "intro_new", background);
    }
    const float x = float(page_x);
    const float y = float(page_y);
    for (int32_t page = 1; page <= page_count; ++page) {
        Animation animation;
        // Keys are time, x, y, opacity and visibility: the line fades in over 0.5 s, holds until
        // 1.5 s, fades out by 2 s and its last key hides it.
        animation.m_tracks.push_back(posed_track(page_name(page), page_width, page_height,
                                                 {{0.0f, x, y, 0.0f, true},
                                                  {0.5f, x, y, 1.0f, true},
                                                  {1.5f, x, y, 1.0f, true},
                                                  {page_seconds, x, y, 0.0f, false}}));
        if (page == 3) {
            const float places[3][2] = {{200.0f, 150.0f}, {760.0f, 120.0f}, {520.0f, 560.0f}};
            const char* const names[3] = {"star", "star$1", "star$2"};
            for (int i = 0; i < 3; ++i) {
                // Stars start 0.3 s apart, at 0, 0.3 and 0.6 s, and each lasts 1.2 s, so the last
                // is out at 1.8 s, inside the 2 s page.
                const float start = 0.3f * float(i);
                const float sx = places[i][0];
                const float sy = places[i][1];
                std::vector<TrackKey> keys;
                // A later star gets a hidden key at 0 so it stays unseen until its start; the
                // first star starts at 0 and needs none.
                if (start > 0.0f) {
                    keys.push_back({0.0f, sx, sy, 0.0f, false});
                }
                // The sixth value, the turn, grows from 0 to 0.8 to 1.6 as the star brightens and
                // fades.
                keys.push_back({start, sx, sy, 0.0f, true, 0.0f});
                keys.push_back({start + 0.6f, sx, sy, 1.0f, true, 0.8f});
                keys.push_back({start + 1.2f, sx, sy, 0.0f, false, 1.6f});
                animation.m_tracks.push_back(posed_track(names[i], star_size, star_size, keys));
            }
        }
        add_animation_file(data, "intro_new_" + std::to_string(page), animation);
    }
}

void add_frame(DataSet& data)
{
    const Rgb wood = {70, 46, 24};
    // 20-pixel bars: the bottom one starts at 748 and the right one at 1004, so each ends on the
    // 1024 x 768 border.
    add_layout(data, "frame",
               {plain_layer(data, "frame", "frame_top", 0, 0, 1024, 20, wood),
                plain_layer(data, "frame", "frame_bottom", 0, 748, 1024, 20, wood),
                plain_layer(data, "frame", "frame_left", 0, 0, 20, 768, wood),
                plain_layer(data, "frame", "frame_right", 1004, 0, 20, 768, wood)});
}

} // namespace

void add_splash_pictures(DataSet& data)
{
    data.add_file("screenbranding/splash1.jpg",
                  title_jpeg(1024, 768, {20, 24, 44}, {236, 206, 128}, L"Quorin Vault", 72));
    data.add_file("screenbranding/splash2.jpg",
                  title_jpeg(1024, 768, {244, 240, 228}, {40, 44, 64}, L"A Tova Merel game", 56));
}

void add_intro_screen(DataSet& data)
{
    add_intro_layout(data);
    add_intro_animations(data);
    add_frame(data);
    LayoutLayers skip;
    // The button spans 824 to 984 across and 690 to 738 down, inside the frame's bars.
    add_text_button(data, skip, "skip_it_intro", "skip_it", L"Skip", 824, 690, 160, 48);
    add_layout(data, "skip_it_intro", skip);
    const ToneLayout music = {"intro_1_1_pre.ogg", 22050, 2, 16, 6.0, 261.63};
    // Stored in the main archive under "sounds/", taking its entry name from the tone's first
    // field.
    data.add_archive_entry(main_archive, std::string("sounds/") + music.m_name, encode_ogg_vorbis(music));
}

std::vector<std::string> intro_screen_layouts()
{
    return {"intro_new", "frame", "skip_it_intro"};
}

std::vector<std::string> intro_screen_animations()
{
    // Must match the files add_intro_animations writes: the background plus one per page.
    std::vector<std::string> names = {"intro_new"};
    for (int32_t page = 1; page <= page_count; ++page) {
        names.push_back("intro_new_" + std::to_string(page));
    }
    return names;
}

} // namespace kq::data_generator

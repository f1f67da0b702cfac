/*
 * Adds the assets of the hidden-object level. These are two one-track fade-out animations, the
 * hint snapshot frame with its caption and animation, a help panel, a WAVE mark sound and six Ogg
 * error tones. Layouts, text layers and posed tracks come from the shared layout helpers. Every
 * sound goes into the main archive's "sounds/" folder under its tone name.
 */
#include "levels/HOLevelData.h"

#include <string>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

const Rgb ink = {40, 28, 16};

void add_fade_out(DataSet& data, const std::string& name, float seconds)
{
    base_game::Animation animation;
    // Keys are (time, x, y, alpha), as in the hint picture's tracks: the 1 x 1 "item" is opaque at
    // 0 and transparent at `seconds`.
    animation.m_tracks.push_back(posed_track("item", 1, 1, {{0.0f, 0.0f, 0.0f, 1.0f}, {seconds, 0.0f, 0.0f, 0.0f}}));
    add_animation_file(data, name, animation);
}

constexpr int32_t picture_width = 200;
constexpr int32_t picture_height = 160;

void add_hint_picture(DataSet& data)
{
    // A white snapshot border, clear inside so the hinted item shows through.
    constexpr int32_t border = 10;
    constexpr int32_t caption_height = 30;
    add_layout_texture(data, "kodak_picture_frame.png",
                       png_file(picture_width, picture_height, 4, [](int32_t x, int32_t y, uint8_t* p) {
                           // With a 200 x 160 frame, x from 10 to 189 and y from 10 to 129 are
                           // transparent. The bottom 30 rows stay opaque to hold the caption.
                           const bool inside = x >= border && x < picture_width - border && y >= border &&
                                               y < picture_height - caption_height;
                           p[0] = 250;
                           p[1] = 248;
                           p[2] = 240;
                           p[3] = inside ? 0 : 255;
                       }));
    LayoutLayers layers = {{"frame", "kodak_picture_frame.png", 0, 0, picture_width, picture_height}};
    // The caption fills the bottom strip inside the border: 180 x 30 at (10, 130).
    layers.push_back(text_layer(data, "kodak_picture", "caption", L"Hint", border, picture_height - caption_height,
                                picture_width - 2 * border, caption_height, {250, 248, 240}, ink, 18));
    add_layout(data, "kodak_picture", layers, picture_width, picture_height);

    base_game::Animation animation;
    // Each layer gets a track at its own position, so the frame and caption fade together. They
    // are in by 0.5, dip to 0.8 at 1, return at 1.5 and are gone by 2. The idle markers bracket a
    // part that starts and ends at full opacity.
    for (const LayoutLayer& layer : layers) {
        const float x = float(layer.m_x);
        const float y = float(layer.m_y);
        animation.m_tracks.push_back(posed_track(layer.m_name, layer.m_width, layer.m_height,
                                                 {{0.0f, x, y, 0.0f},
                                                  {0.5f, x, y, 1.0f},
                                                  {1.0f, x, y, 0.8f},
                                                  {1.5f, x, y, 1.0f},
                                                  {2.0f, x, y, 0.0f}}));
    }
    animation.add_marker(0.5f, "idle");
    animation.add_marker(1.5f, "idle_end");
    add_animation_file(data, "kodak_picture", animation);
}

void add_help_tickets(DataSet& data)
{
    // Over the top of the items list, which has no rows left by then.
    const LayoutLayers layers = {
        text_layer(data, "help_tickets", "title", L"Tickets", 10, 150, 200, 40, {232, 220, 190, 255}, ink, 22),
        text_layer(data, "help_tickets", "text", L"Click each ticket in order", 10, 190, 200, 40,
                   {232, 220, 190, 255}, ink, 14),
    };
    add_layout(data, "help_tickets", layers);
}

void add_wrong_click_tones(DataSet& data)
{
    // Six short tones two semitones apart: quick wrong clicks climb through them.
    static const char* const names[] = {"error_0.ogg", "error_1.ogg", "error_2.ogg",
                                        "error_3.ogg", "error_4.ogg", "error_5.ogg"};
    // The first tone is 330 Hz. Each later one is 1.122462 times higher, giving about 370.4, then
    // 415.8, and so on.
    double frequency = 330.0;
    for (const char* name : names) {
        // Mono, 22050 Hz, 16 bits, 0.12 seconds per tone.
        const ToneLayout tone = {name, 22050, 1, 16, 0.12, frequency};
        data.add_archive_entry(main_archive, std::string("sounds/") + name, encode_ogg_vorbis(tone));
        frequency *= 1.122462;
    }
}

} // namespace

void add_hidden_object_level_data(DataSet& data)
{
    add_fade_out(data, "item_check", 0.8f);
    add_fade_out(data, "shadow_check", 0.5f);
    add_hint_picture(data);
    add_help_tickets(data);
    // A 0.15-second mono tone at 1174.7 Hz, stored as WAVE rather than Ogg.
    const ToneLayout mark = {"ticket_mark.wav", 22050, 1, 16, 0.15, 1174.7};
    data.add_archive_entry(main_archive, std::string("sounds/") + mark.m_name, encode_wave(mark));
    add_wrong_click_tones(data);
}

} // namespace kq::data_generator

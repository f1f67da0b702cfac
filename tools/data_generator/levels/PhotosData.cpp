/*
 * Builds what the photos levels share: a layered animation for a loose puzzle piece, a small help
 * layout and one generated sound. add_piece_animation puts rotation, scale, diffuse and ambient
 * keys on a single "control" track and hands the animation to add_animation_file. add_help_panel
 * stacks a panel layer and four text layers from the LayoutParts helpers and passes them to
 * add_layout. add_photos_data runs both, then encodes the tone and stores it under "sounds/" in
 * the main archive; none of these steps reads what another wrote.
 */
#include "levels/PhotosData.h"

#include <cmath>
#include <memory>
#include <string>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

using base_game::HierarchyAnimationTrack;

const Rgb photos_ink = {40, 28, 16};
const Rgb clear = {0, 0, 0, 0};

// Fills only the upper 2 x 2 part with a scaled rotation and leaves the translation as in the
// identity matrix, so the piece turns and shrinks in place. For -3 degrees at 0.92, the angle is
// about -0.0524 rad, giving e11 = e22 ≈ 0.9187 and e12 ≈ -0.0481.
HierarchyAnimationTrack::Matrix turned(float degrees, float scale)
{
    const float angle = degrees * 3.1415927f / 180.0f;
    HierarchyAnimationTrack::Matrix matrix(1.0f);
    matrix.e11 = scale * std::cos(angle);
    matrix.e12 = scale * std::sin(angle);
    matrix.e21 = -scale * std::sin(angle);
    matrix.e22 = scale * std::cos(angle);
    return matrix;
}

void add_piece_animation(DataSet& data)
{
    // settled is where the flash ends (marker "0"), turn_start where the turn begins (marker "1"),
    // and end is the final pose ("default_end").
    constexpr float settled = 0.6f;
    constexpr float turn_start = 0.8f;
    constexpr float end = 1.6f;
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = "control";
    // The equal keys at 0 and turn_start hold the pose unchanged up to 0.8, so the turn lies only
    // between the keys at 0.8 and 1.6.
    track->m_transformation.add_key(turned(0.0f, 1.0f), 0.0f);
    track->m_transformation.add_key(turned(0.0f, 1.0f), turn_start);
    track->m_transformation.add_key(turned(-3.0f, 0.92f), end);
    const float dim = 0.85f;
    track->add_diffuse_key(HierarchyAnimationTrack::Color(dim, dim, dim, 1.0f), 0.0f);
    track->add_diffuse_key(HierarchyAnimationTrack::Color(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    // The flash: white added, then taken away in steps.
    const float flash[] = {0.0f, 0.45f, 0.3f, 0.15f, 0.0f};
    // The five ambient keys fall at settled * step / 4, that is 0, 0.15, 0.3, 0.45 and 0.6, so the
    // last one, with no white added, lands on marker "0".
    for (int step = 0; step < 5; ++step) {
        track->m_ambient_color.add_key(HierarchyAnimationTrack::Color(flash[step], flash[step], flash[step], 0.0f),
                                       settled * float(step) / 4.0f);
    }
    // A second full-colour key at end holds the colour steady through the whole turn.
    track->add_diffuse_key(HierarchyAnimationTrack::Color(1.0f, 1.0f, 1.0f, 1.0f), end);

    base_game::Animation animation;
    animation.m_tracks.push_back(track);
    animation.add_marker(settled, "0");
    animation.add_marker(turn_start, "1");
    animation.add_marker(end, "default_end");
    add_animation_file(data, "photo_piece", animation);
}

void add_help_panel(DataSet& data)
{
    LayoutLayers layers;
    // The panel is 204 x 96 at (8, 150). Four 22-pixel lines starting at y 154 end at 242, inside
    // the panel's bottom edge at 246.
    layers.push_back(plain_layer(data, "help_photos", "panel", 8, 150, 204, 96, {244, 234, 204, 230}));
    const wchar_t* const lines[] = {L"Drag the pieces together", L"into three photos,", L"then find the things",
                                    L"pictured on them."};
    int32_t y = 154;
    int32_t n = 0;
    for (const wchar_t* line : lines) {
        layers.push_back(
            text_layer(data, "help_photos", "line " + std::to_string(n++), line, 8, y, 204, 22, clear, photos_ink, 14));
        y += 22;
    }
    add_layout(data, "help_photos", layers);
}

} // namespace

void add_photos_data(DataSet& data)
{
    add_piece_animation(data);
    add_help_panel(data);
    const ToneLayout paper = {"paper_piece_0.ogg", 22050, 1, 16, 0.12, 392.0};
    data.add_archive_entry(main_archive, std::string("sounds/") + paper.m_name, encode_ogg_vorbis(paper));
}

} // namespace kq::data_generator

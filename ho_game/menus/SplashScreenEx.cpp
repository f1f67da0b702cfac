/*
 * Plays the start-up logos one after another over a screen of the given size, then calls
 * m_on_finished if it is set. For each logo that loads, the constructor makes a picture control
 * and gives it a colour-only track in the animation "splash", starting after the previous logo's
 * track. The animation is stopped at a marker placed where the last logo begins to fade out.
 * on_splash_end then reports the end and lets the animation run on, so that logo still fades. When
 * no logo loads, the end is reported through an action at time 0.
 */
#include "ho_game/menus/SplashScreenEx.h"

#include <memory>
#include <string>

#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/GameResourceGetters.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"

namespace kq::ho_game {

namespace {

using base_game::HierarchyAnimationTrack;

const char* const splash_segment_name = "splash_ex";
const char* const animation_name = "splash";
const char* const end_marker = "end_last_splash";
// In showing order.
const char* const pictures[] = {"splash2.jpg", "splash1.jpg"};

// Keys per fade: alpha rises or falls in steps of 1/256, each held for 1/256 of a second.
constexpr int fade_steps = 256;
constexpr float fade_seconds = 1.0f;
constexpr float hold_seconds = 2.0f;
constexpr int32_t colours_only = HierarchyAnimationTrack::ch_colors;

HierarchyAnimationTrack::Color white(float alpha)
{
    return HierarchyAnimationTrack::Color(1.0f, 1.0f, 1.0f, alpha);
}

// Transparent at 0; from `start` a fade in over 1 s in held steps, 2 s
// fully shown, a fade out over 1 s; 515 keys.
std::shared_ptr<HierarchyAnimationTrack> picture_track(const std::string& name, float start)
{
    // Example: for start 4 the fade-in runs from 4 to 5, the logo is fully shown from 5, fades out
    // from 7 to 8 and is transparent at 8.
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    track->add_diffuse_key(white(0.0f), 0.0f);
    for (int i = 0; i < fade_steps; ++i) {
        // part runs from 0 to 255/256, so the last fade-in key is just under 1; the key at `shown`
        // brings the alpha to exactly 1.
        const float part = float(i) / float(fade_steps);
        track->add_diffuse_key(white(part), start + part * fade_seconds);
    }
    const float shown = start + fade_seconds;
    track->add_diffuse_key(white(1.0f), shown);
    const float fade_out = shown + hold_seconds;
    for (int i = 0; i < fade_steps; ++i) {
        const float part = float(i) / float(fade_steps);
        track->add_diffuse_key(white(1.0f - part), fade_out + part * fade_seconds);
    }
    track->add_diffuse_key(white(0.0f), fade_out + fade_seconds);
    return track;
}

} // namespace

SplashScreenEx::SplashScreenEx(float width, float height, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("Scenario Screen", context)
{
    // Kept until the constructor returns, so the logo textures loaded below are recorded under
    // "splash_ex".
    const auto segment = MenuFrame::record_segment(splash_segment_name);
    m_width = width;
    m_height = height;
    notify_size_changed();

    auto animation = std::make_shared<base_game::Animation>();
    auto instance = std::make_shared<base_game::AnimationInstance>(animation);
    instance->m_channels = colours_only;

    float time = 0.0f;
    for (const char* name : pictures) {
        const std::shared_ptr<graphics::DeviceTexture> texture = base_game::get_logo(name);
        if (!texture) {
            // A missing logo leaves no gap, because time only advances for logos that load.
            continue;
        }
        auto picture = std::make_shared<base_game::MaskedControl>(
            nullptr, context, mathematics::Vector2<float>(0.0f, 0.0f),
            mathematics::Vector2<float>(float(texture->width()), float(texture->height())), texture, name);
        picture->m_width = m_width;
        picture->m_height = m_height;
        picture->notify_size_changed();
        picture->disable();
        add_child(picture);

        animation->m_tracks.push_back(picture_track(name, time));
        // Each logo takes 4 s: the first starts at 0 and the second at 4, and with both loaded
        // time ends at 8.
        time += 2.0f * fade_seconds + hold_seconds;
        instance->bind(name, picture);
    }

    // time is 0 when no logo loaded and 4 or 8 otherwise, so this test only separates the empty
    // case.
    if (time < 1.0f) {
        add_action(std::make_shared<base_game::CallbackAction>([this] { on_splash_end(); }), 0.0f);
        return;
    }
    // The end comes where the last picture starts to fade out.
    animation->add_marker(time - fade_seconds, end_marker);
    add_animation(animation_name, instance);
    instance->apply(-1.0f);
    instance->m_on_finished = [this] { on_splash_end(); };
    // The marker was just added, so the stop time is its time.
    instance->m_stop_time = animation->has_marker(end_marker) ? animation->marker_time(end_marker) : -1.0f;
    instance->m_is_playing = true;
}

SplashScreenEx::~SplashScreenEx()
{
    MenuFrame::unload_segment(splash_segment_name);
}

void SplashScreenEx::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    MenuFrame::pass_cursor_message(*this, message, state);
}

void SplashScreenEx::on_splash_end()
{
    // Guarded because the caller may never have set a handler.
    if (m_on_finished) {
        m_on_finished();
    }
    if (const std::shared_ptr<base_game::AnimationInstance> splash = find_animation(animation_name)) {
        // Cleared first, so the animation reaching its real end does not call on_splash_end, and
        // with it m_on_finished, a second time.
        splash->m_on_finished = nullptr;
        splash->m_stop_time = -1.0f;
        splash->m_is_playing = true;
    }
}

} // namespace kq::ho_game

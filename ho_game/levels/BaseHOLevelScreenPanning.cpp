/*
 * Lets the player drag the scene plane inside a fixed view, tells a click from a drag, eases the
 * plane toward a point and registers ambient sound sources. create_panning_control wires the
 * panning control's press, drag and release callbacks to on_pan_press, pan_by and on_pan_release.
 * A press records the point and arms m_click_valid, each drag moves the plane and may disarm it,
 * and a release that is still armed becomes a pending wrong click. Drags and scroll_to both keep
 * the plane's position inside the range given by clamp_to_view. m_sound_sources is created here,
 * so add_sound_source does nothing before create_panning_control runs.
 */
#include "ho_game/levels/BaseHOLevelScreen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "ho_game/levels/HOItem.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

// Beyond this many pixels (squared) from the press, a press is a drag.
constexpr float drag_distance_squared = 225.0f;
// Scroll time grows linearly with distance: a 200-pixel move takes 0.9 seconds.
constexpr float scroll_seconds_per_pixel = 0.0045f;

} // namespace

// Panning.

void BaseHOLevelScreen::create_panning_control(const Point& position, const Point& size,
                                               const std::shared_ptr<user_interface::BaseControl>& plane)
{
    m_panning_control = std::make_shared<HOLevelPanningControl>("panning control", context());
    m_panning_control->set_position(position.x, position.y);
    m_panning_control->set_size(size.x, size.y);
    // These callbacks capture the raw screen pointer, so they must not run once the screen is
    // gone.
    m_panning_control->m_press = [this](const Point& point) { on_pan_press(point); };
    m_panning_control->m_release = [this](const Point& point) { on_pan_release(point); };
    m_panning_control->m_drag = [this](const Point& point, const Point& displacement) { pan_by(point, displacement); };
    m_panning_control->m_pass_through = true;
    // pan_by and scroll_to move this plane; before it is set, pan_by only tracks the click and
    // scroll_to returns at once.
    m_scene_plane = plane;
    add_child(m_panning_control);
    m_scrollable->m_visible = true;
    // The sound sources are built on the plane, which is why add_sound_source ignores calls made
    // before this point.
    m_sound_sources = std::make_shared<SoundSourcesContainer>(plane);
}

// Keeps a plane coordinate between view + view_size - plane_size and view, so a plane larger than
// the view never shows a gap at either edge. Example: view 0, view_size 800, plane_size 1200 gives
// a range of -400 to 0, so 50 becomes 0 and -500 becomes -400.
float BaseHOLevelScreen::clamp_to_view(float value, float view, float view_size, float plane_size)
{
    const float low = view + view_size - plane_size;
    if (value < low) {
        return low;
    }
    if (value > view) {
        return view;
    }
    return value;
}

void BaseHOLevelScreen::pan_by(const Point& point, const Point& displacement)
{
    // Without a plane or a control nothing moves, but the click distance test below still runs.
    if (m_scene_plane && m_panning_control) {
        const HOLevelPanningControl& view = *m_panning_control;
        // e41 and e42 are the translation parts of the transforms. The new position is the current
        // one plus the drag delta, clamped against the view's own position.
        const float x = clamp_to_view(m_scene_plane->local_transform().e41 + displacement.x,
                                      view.local_transform().e41, view.m_width, m_scene_plane->m_width);
        const float y = clamp_to_view(m_scene_plane->local_transform().e42 + displacement.y,
                                      view.local_transform().e42, view.m_height, m_scene_plane->m_height);
        m_scene_plane->set_position(x, y);
    }
    // Distance is measured from the press point, not from the previous drag point, so slow drags
    // add up. Once past 15 pixels (225 squared) the press stops counting as a click.
    const float dx = point.x - m_press_point.x;
    const float dy = point.y - m_press_point.y;
    if (dx * dx + dy * dy > drag_distance_squared) {
        m_click_valid = false;
    }
}

void BaseHOLevelScreen::on_pan_press(const Point& point)
{
    // A press stops any scroll_to move in progress, so the plane follows the pointer.
    m_scroll_modifier.reset();
    m_press_point = point;
    m_click_valid = true;
}

void BaseHOLevelScreen::on_pan_release(const Point& /*point*/)
{
    // Only a press that never moved past the threshold is flagged; a drag never counts as a wrong
    // click.
    if (m_click_valid) {
        m_wrong_click_pending = true;
    }
}

void BaseHOLevelScreen::scroll_to(const Point& point)
{
    if (!m_panning_control || !m_scene_plane) {
        return;
    }
    // Any running scroll is dropped first, so a second call starts from where the plane is now.
    m_scroll_modifier.reset();
    const HOLevelPanningControl& view = *m_panning_control;
    const float view_x = view.local_transform().e41;
    const float view_y = view.local_transform().e42;
    // The target puts the point at the view's centre: plane x = view_x + width/2 - point.x.
    // Example: a view at 0 with width 800 and a point at 1000 gives -600, which is then clamped.
    const float x = clamp_to_view(view_x - point.x + view.m_width / 2.0f, view_x, view.m_width, m_scene_plane->m_width);
    const float y =
        clamp_to_view(view_y - point.y + view.m_height / 2.0f, view_y, view.m_height, m_scene_plane->m_height);
    const float dx = x - m_scene_plane->local_transform().e41;
    const float dy = y - m_scene_plane->local_transform().e42;
    const float squared = dx * dx + dy * dy;
    // Moves shorter than 0.01 pixels start nothing and leave the modifier empty. Longer ones get a
    // duration of distance times 0.0045 seconds.
    if (squared > 0.0001f) {
        m_scroll_modifier = std::make_shared<base_game::MoveControlModifier>(
            m_scene_plane.get(), Point(x, y), nullptr, std::sqrt(squared) * scroll_seconds_per_pixel);
    }
}

// Ambient sounds.

void BaseHOLevelScreen::add_sound_source(const mathematics::Vector3<float>& position,
                                         const std::vector<std::shared_ptr<sound_system::BaseSound3D>>& sounds,
                                         const std::string& host_name, float min_distance, float max_distance,
                                         float min_pause, float max_pause)
{
    if (!m_sound_sources) {
        return;
    }
    // An empty host name skips the lookup and leaves the source without a host layer.
    const Layer host = host_name.empty() ? nullptr : find_scene_layer(host_name);
    m_sound_sources->m_sources.push_back(
        std::make_shared<SoundSource>(position, sounds, host, min_distance, max_distance, min_pause, max_pause));
}

} // namespace kq::ho_game

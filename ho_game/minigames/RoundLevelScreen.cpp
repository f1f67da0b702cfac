/*
 * Runs the rings puzzle. build_scene lays the leather and the ring layout on one plane, wraps each
 * "circle" layer in a ring that turns about the shared centre, gives it a random start, and wires
 * its turn callback. Each turn calls on_circle_rotated, which asks circles_aligned whether every
 * ring matches the first. On the first match it disables the rings and queues completion. Angles
 * are saved by ring name under "circles", and load_state restores them after the scene is built.
 */
#include "ho_game/minigames/RoundLevelScreen.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ho_game/minigames/MiniGameFrame.h"
#include "kq/base_game/CircleControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/RandomIndex.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(RoundLevelScreen)

namespace {

const char* const level_key = "round_level_0";
const char* const help_layout = "help_paper_circle";
const char* const music = "room_0.ogg";
const char* const circles_node = "circles";
const char* const circle_entry = "circle";
const char* const angle_key = "angle";
constexpr float skip_seconds = 60.0f;
constexpr double pi = 3.14159265358979323846;

} // namespace

RoundLevelScreen::RoundLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                   GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, skip_seconds)
{
    MiniGameFrame::set_up(*this, help_layout);
}

RoundLevelScreen::~RoundLevelScreen() = default;

void RoundLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    // build_plane fills this with the layouts in the order the names are given: the leather comes
    // first and the ring layout last.
    std::vector<std::shared_ptr<base_game::LayeredControls>> layouts;
    m_background_plane =
        MiniGameFrame::build_plane(*this, music, state, {MiniGameFrame::leather_back, layout_name}, false, layouts);
    // The plane keeps the leather's size.
    m_background_plane->set_size(float(layouts.front()->original_width()), float(layouts.front()->original_height()));
    // The plane is resized after the build, so listeners are told here.
    m_background_plane->notify_size_changed();

    for (const std::shared_ptr<base_game::MaskedControl>& layer : layouts.back()->items()) {
        // Only layers with "circle" anywhere in the name become rings; every other layer stays a
        // static part of the picture.
        if (layer->m_name.find("circle") == std::string::npos) {
            continue;
        }
        const float x = layer->local_transform().e41;
        const float y = layer->local_transform().e42;
        // The centre is measured from the layer's own corner. A layer at (403, 187), for example,
        // gets (200, 200), which puts every ring on the same point of the plane.
        auto circle = std::make_shared<base_game::CircleControl>(layer, centre_x - x, centre_y - y);
        m_background_plane->add_child(circle);
        circle->m_step = angle_step;
        // A whole number of steps times an eighth of a turn puts each ring on one of the positions
        // a click can reach.
        circle->set_angle(float(base_game::random_index(8)) * angle_step);
        circle->m_on_turn = [this] { on_circle_rotated(); };
        // The map is keyed by control name. Two layers with one name keep only the later ring
        // here, and that key is also the name saved and matched on load.
        m_circles[circle->m_name] = circle;
    }
    if (state) {
        load_state(state);
    }
}

bool RoundLevelScreen::circles_aligned() const
{
    // No rings counts as aligned.
    if (m_circles.empty()) {
        return true;
    }
    // The first ring in name order is the reference, so only the differences between rings matter,
    // never their absolute angle.
    const double first = m_circles.begin()->second->m_angle;
    for (const auto& entry : m_circles) {
        // Into (-pi, pi]: a position stored once as +pi and once as -pi is one position.
        double difference = std::fmod(double(entry.second->m_angle) - first, 2.0 * pi);
        if (difference > pi) {
            difference -= 2.0 * pi;
        } else if (difference <= -pi) {
            difference += 2.0 * pi;
        }
        if (std::fabs(difference) > double(tolerance)) {
            return false;
        }
    }
    return true;
}

void RoundLevelScreen::on_circle_rotated()
{
    // m_solved makes the completion run once, even if a turn callback fires again afterwards.
    if (m_solved || !circles_aligned()) {
        return;
    }
    m_solved = true;
    for (const auto& entry : m_circles) {
        // Disabling the rings freezes the solved picture during the completion delay.
        entry.second->disable();
    }
    MiniGameFrame::complete_after(*this, completion_delay);
}

std::shared_ptr<base_game::Parameter> RoundLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // The int child holds the count. load_state reads that count back through entry_count before
    // it walks the entries.
    cursor.open_int_child(circles_node, int(m_circles.size()));
    for (const auto& entry : m_circles) {
        // Each entry's value is the ring's map name, and its "angle" child holds the angle.
        cursor.open_string_child(circle_entry, entry.first);
        cursor.add_float_child(angle_key, entry.second->m_angle);
        cursor.close();
    }
    cursor.close();
    return root;
}

void RoundLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    if (!state) {
        return;
    }
    SimpleGameLevelScreen::load_state(state);
    // The entries are walked by index up to the saved count.
    const size_t count = MiniGameFrame::entry_count(state, circles_node);
    const std::shared_ptr<base_game::Parameter> node = state->find_child(circles_node);
    for (size_t i = 0; i < count; ++i) {
        const base_game::Parameter& entry = *node->m_parameters[i];
        // A name that matches no ring, or an entry without an angle, is passed over, and the ring
        // keeps its random start.
        const auto circle = m_circles.find(entry.m_value);
        const std::shared_ptr<base_game::Parameter> angle = entry.find_child(angle_key);
        if (circle == m_circles.end() || !angle) {
            continue;
        }
        // strtod yields 0 for text it cannot read, so that ring loads at angle zero.
        const double value = std::strtod(angle->m_value.c_str(), nullptr);
        // NaN would count as aligned and hide the ring; a huge angle never
        // comes down by whole turns in float.
        if (!std::isfinite(value) || std::fabs(value) > 2.0 * pi) {
            continue;
        }
        circle->second->set_angle(float(value));
    }
    // This runs after every angle is set, even when no entry applied.
    MiniGameFrame::end_restore(*this);
}

} // namespace kq::ho_game

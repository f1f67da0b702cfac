/*
 * Drives the hidden-object level on top of the harness's screens, one click at a time. level()
 * takes the front screen. view_of reads the panning control's rectangle, and in_safe_area tests a
 * point against it with margins. bring_into_view drags the scene toward the view's centre.
 * click_in_view hit-tests before clicking and records the name. find_next and check_next_ticket
 * each make at most one click, and play loops over them, stepping the harness while screens change
 * or nothing is clickable. m_failed lets play tell "nothing to click now" apart from "a click
 * failed the test".
 */
#include "support/HOPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

// The panning control's rectangle in window coordinates; it stays all zeros when the level has no
// panning control.
struct View
{
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

View view_of(ho_game::BaseHOLevelScreen& level)
{
    View view;
    if (!level.m_panning_control) {
        return view;
    }
    user_interface::BaseControl& panning = *level.m_panning_control;
    const auto corner = panning.anchor_offset();
    // The anchor offset is sent through the world transform as a point with w = 1 to get the
    // top-left corner on screen, while width and height are taken as they stand.
    const auto point = panning.world_transform().transform({corner.x, corner.y, 0.0f, 1.0f});
    view.left = point[0];
    view.top = point[1];
    view.width = panning.m_width;
    view.height = panning.m_height;
    return view;
}

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Far enough from the view's edges (and from the level menu at its left)
// that a layer's centre there is in view whole enough to click.
constexpr float edge_margin = 45.0f;
// The longest drag of one press, so that both ends stay in the window.
constexpr float longest_drag = 600.0f;

} // namespace

HOPlayer::HOPlayer(GameHarness& game)
    : m_game(game)
{
}

std::shared_ptr<ho_game::BaseHOLevelScreen> HOPlayer::level() const
{
    const auto& screens = m_game.screens_manager().screens();
    if (screens.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(screens.front().screen);
}

bool HOPlayer::in_safe_area(int32_t x, int32_t y) const
{
    const auto shown = level();
    if (!shown) {
        return false;
    }
    const View view = view_of(*shown);
    // Margins are 45 horizontally and 10 vertically; with left 0 and width 1024 the accepted x
    // range is 45 to 979. A zero view makes every range empty, so no point is accepted.
    return x >= view.left + edge_margin && x <= view.left + view.width - edge_margin && y >= view.top + 10.0f &&
           y <= view.top + view.height - 10.0f;
}

bool HOPlayer::bring_into_view(user_interface::BaseControl& control)
{
    const auto shown = level();
    if (!shown || !shown->m_panning_control) {
        ADD_FAILURE() << "no hidden-object level with a view on top";
        return false;
    }
    const View view = view_of(*shown);
    const float centre_x = view.left + view.width / 2.0f;
    const float centre_y = view.top + view.height / 2.0f;
    // At most four drags. Each drag is centred on the view's centre, so both ends stay in the
    // window. Example: centre_x 512 and control x 1500 give dx = -988, clamped to -600, so the
    // drag runs from x 812 to x 212.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int32_t x = 0;
        int32_t y = 0;
        centre_of(control, x, y);
        if (in_safe_area(x, y)) {
            return true;
        }
        const float dx = std::clamp(centre_x - float(x), -longest_drag, longest_drag);
        const float dy = std::clamp(centre_y - float(y), -(view.height / 2.0f - 10.0f), view.height / 2.0f - 10.0f);
        m_game.drag(int32_t(centre_x - dx / 2.0f), int32_t(centre_y - dy / 2.0f), int32_t(centre_x + dx / 2.0f),
                    int32_t(centre_y + dy / 2.0f));
        int32_t after_x = 0;
        int32_t after_y = 0;
        centre_of(control, after_x, after_y);
        // An unchanged centre after a drag means the scene is at its panning limit.
        if (after_x == x && after_y == y) {
            // The scene goes no further.
            break;
        }
    }
    // True even if the control is still outside the safe area; in click_in_view the hit test then
    // decides whether the click goes ahead.
    return true;
}

bool HOPlayer::click_in_view(user_interface::BaseControl& control, const std::string& name)
{
    if (!bring_into_view(control)) {
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    centre_of(control, x, y);
    // Hit-tests from the UI root at the control's centre, and clicks only when is_within accepts
    // the control that would take the click.
    const user_interface::BaseControl* taker = click_taker(*m_game.window().user_interface_context()->root(), x, y);
    if (!is_within(taker, &control)) {
        ADD_FAILURE() << "\"" << name << "\" is covered at (" << x << ", " << y << "): "
                      << (taker != nullptr ? "\"" + m_game.describe(taker) + "\" would take the click"
                                           : std::string("nothing would take the click"));
        return false;
    }
    m_game.click_at(x, y);
    // The name is recorded only after the click is actually sent.
    m_clicked.push_back(name);
    return true;
}

bool HOPlayer::find_next()
{
    const auto shown = level();
    if (!shown || shown->m_layer_groups.empty()) {
        return false;
    }
    // A copy, so that partitioning does not reorder the level's own list.
    auto layers = shown->m_layer_groups.front().m_layers;
    // A hint shows its layer in a picture over the scene, which may cover others: that one first.
    std::stable_partition(layers.begin(), layers.end(),
                          [&](const auto& layer) { return layer->m_name == shown->m_hinted_item; });
    for (const auto& layer : layers) {
        // Hidden or disabled layers are skipped, and so are tools whose ticket is already
        // revealed.
        if (!layer->m_visible || !layer->m_enabled || listed(shown->m_revealed_ticket_hosts, layer->m_name)) {
            continue;
        }
        // A layer is clicked only if its item_name has a visible row with a count left.
        const auto row = shown->m_items_container->find_visible_item(ho_game::item_name(layer->m_name));
        if (!row || row->m_remaining_count <= 0) {
            continue;
        }
        const int32_t count = row->m_remaining_count;
        if (!click_in_view(*layer, layer->m_name)) {
            m_failed = true;
            return false;
        }
        // A click counts as a find when the layer's name shows up among the found layers or the
        // revealed ticket hosts.
        if (!listed(shown->m_found_item_layers, layer->m_name) &&
            !listed(shown->m_revealed_ticket_hosts, layer->m_name)) {
            ADD_FAILURE() << "clicking \"" << layer->m_name << "\" found nothing (its row counted " << count << ")";
            m_failed = true;
            return false;
        }
        return true;
    }
    // A tool holding a ticket is listed beside the group; finding it shows its ticket.
    for (const auto& [host, ticket] : shown->m_tickets) {
        const auto layer = shown->find_scene_layer(host);
        // Only hosts whose names contain " -t" count as tools here; this pass runs only when no
        // layer of the first group qualified.
        if (host.find(" -t") == std::string::npos || !layer || !layer->m_visible || !layer->m_enabled ||
            listed(shown->m_revealed_ticket_hosts, host)) {
            continue;
        }
        const auto row = shown->m_items_container->find_visible_item(ho_game::item_name(host));
        if (!row || row->m_remaining_count <= 0) {
            continue;
        }
        if (!click_in_view(*layer, host) || !listed(shown->m_revealed_ticket_hosts, host)) {
            ADD_FAILURE() << "clicking the tool \"" << host << "\" showed no ticket";
            m_failed = true;
            return false;
        }
        return true;
    }
    return false;
}

bool HOPlayer::check_next_ticket()
{
    const auto shown = level();
    // Tickets are checked only after every layer group is gone.
    if (!shown || !shown->m_layer_groups.empty()) {
        return false;
    }
    for (const auto& [host, ticket] : shown->m_tickets) {
        if (!ticket || ticket->m_checked || !ticket->m_ticket_layer) {
            continue;
        }
        const auto& layer = ticket->m_ticket_layer;
        if (!layer->m_visible || !layer->m_enabled) {
            continue;
        }
        // A ticket on a hidden host shows once its host does.
        bool shown_host = true;
        // Walks every ancestor; a single hidden ancestor keeps the ticket unclicked for now.
        for (const user_interface::BaseControl* up = layer->parent(); up != nullptr; up = up->parent()) {
            shown_host = shown_host && up->m_visible;
        }
        if (!shown_host) {
            continue;
        }
        // Every dependency must already be checked; a ticket with no dependencies is always ready.
        const bool ready = std::all_of(ticket->m_dependencies.begin(), ticket->m_dependencies.end(),
                                       [](const ho_game::Ticket* dependency) { return dependency->m_checked; });
        if (!ready) {
            continue;
        }
        if (!click_in_view(*layer, layer->m_name)) {
            m_failed = true;
            return false;
        }
        // m_checked is read again after the click to confirm the click took effect.
        if (!ticket->m_checked) {
            ADD_FAILURE() << "clicking the ticket \"" << layer->m_name << "\" of \"" << host << "\" checked nothing";
            m_failed = true;
            return false;
        }
        return true;
    }
    return false;
}

bool HOPlayer::finish(double limit_seconds)
{
    return play(-1, limit_seconds);
}

bool HOPlayer::play(int32_t moves, double limit_seconds)
{
    // A deadline in harness milliseconds; 120 s gives now + 120000.
    const int64_t end = m_game.elapsed_milliseconds() + int64_t(limit_seconds * 1000.0);
    while (m_game.elapsed_milliseconds() < end) {
        const auto shown = level();
        const auto& screens = m_game.screens_manager().screens();
        // A help offer that comes up mid-level (the tickets phase's) is declined.
        if (!shown && !screens.empty() &&
            std::dynamic_pointer_cast<ho_game::TutorialPromtDialogScreen>(screens.front().screen)) {
            // Clicks "no" only on an active dialog that is not mid-transition; otherwise it steps
            // and waits until it can.
            if (!m_game.screens_manager().is_changing() && screens.front().screen->m_is_active &&
                !m_game.click(screens.front().screen->m_name + "/no -n")) {
                return false;
            }
            m_game.step(0.05);
            continue;
        }
        if (!shown) {
            ADD_FAILURE() << "no hidden-object level on top but " << m_game.screens().front();
            return false;
        }
        if (shown->m_is_done) {
            return true;
        }
        // A dialog fading out over the level still takes the clicks.
        if (m_game.screens_manager().is_changing()) {
            m_game.step(0.05);
            continue;
        }
        // Cleared every round, so a false from both moves below means failure only if this round
        // set it.
        m_failed = false;
        // Checked only once the level is idle. A negative count never reaches zero, because the
        // decrement below applies only to positive counts. Example: moves 2 makes two clicks, then
        // returns true on the next idle pass.
        if (moves == 0) {
            return true;
        }
        if (find_next() || check_next_ticket()) {
            moves -= moves > 0 ? 1 : 0;
            continue;
        }
        if (m_failed) {
            return false;
        }
        const bool unchecked = std::any_of(shown->m_tickets.begin(), shown->m_tickets.end(),
                                           [](const auto& entry) { return entry.second && !entry.second->m_checked; });
        // Nothing is left to find or check, so this counts as success even though m_is_done may
        // not be set yet.
        if (shown->m_layer_groups.empty() && !unchecked) {
            return true;
        }
        // Lets time pass so that rows or tickets still coming in can appear.
        m_game.step(0.05);
    }
    ADD_FAILURE() << "the level was not finished within " << limit_seconds << " s";
    return false;
}

} // namespace kq::test_support

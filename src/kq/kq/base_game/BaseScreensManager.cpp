#include "kq/base_game/BaseScreensManager.h"

#include <cstddef>

#include "kq/Exception.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/system_tools/FrameLimiter.h"

namespace kq::base_game {

namespace {

// Inactive and out of input; controls that were hovered or pressed are told they no longer are.
void switch_off(BaseScreenControl& screen)
{
    screen.m_is_active = false;
    screen.disable();
}

// Time spent building or swapping screens is not handed to the next frame.
void reset_frame_time()
{
    system_tools::FrameLimiter::instance().reset();
}

} // namespace

BaseScreensManager::BaseScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                                       const std::shared_ptr<BaseScreenControl>& first_screen)
    : AnimatedControl(name, context)
{
    push_screen(first_screen, sat_none, false);
}

BaseScreensManager::~BaseScreensManager()
{
    // Screens are shared with their owners and may outlive the manager: none
    // keeps a link to it (a dialog would pop itself through it).
    for (const ScreenEntry& entry : m_screens) {
        if (entry.screen && entry.screen->m_manager == this) {
            entry.screen->m_manager = nullptr;
        }
    }
    for (const std::shared_ptr<BaseScreenControl>& screen : {m_outgoing, m_incoming}) {
        if (screen && screen->m_manager == this) {
            screen->m_manager = nullptr;
        }
    }
}

void BaseScreensManager::push_screen(const std::shared_ptr<BaseScreenControl>& screen, ScreenAnimationType type,
                                     bool bring_old_to_front)
{
    finish_pending_change();

    if (const size_t covers = covering_screens(*screen)) {
        m_screens.insert(m_screens.begin() + static_cast<std::ptrdiff_t>(covers), ScreenEntry{screen, type});
        come_in_beneath(screen, covers);
        reset_frame_time();
        return;
    }

    m_screens.insert(m_screens.begin(), ScreenEntry{screen, type});
    add_child(screen);
    m_incoming = screen;

    if (type == sat_none || m_screens.size() < 2) {
        // The previous top stays as it is: active, enabled and unaware.
        attach_and_begin_showing(screen);
        screen->activate();
    } else {
        m_change = change_push;
        m_outgoing = m_screens[1].screen;
        if (bring_old_to_front) {
            m_outgoing->bring_to_front();
        }
        start_push_transition(type);
        switch_off(*m_outgoing);
        m_outgoing->on_hide_begin();
        attach_and_begin_showing(screen);
    }
    reset_frame_time();
}

void BaseScreensManager::pop_screen()
{
    if (m_screens.size() < 2) {
        throw Exception(ExceptionMessage("The screens manager cannot pop its last screen."));
    }
    finish_pending_change();

    m_change = change_pop;
    m_outgoing = m_screens[0].screen;
    const ScreenAnimationType type = m_screens[0].type;
    m_incoming = m_screens[1].screen;
    start_pop_transition(type);

    switch_off(*m_outgoing);
    m_outgoing->on_hide_begin();
    m_outgoing->m_manager = nullptr;
    m_outgoing->on_detach();

    switch_off(*m_incoming);
    m_incoming->on_show_begin();

    // The popped screen stays a child, still drawn, until pop_finished.
    m_screens.erase(m_screens.begin());
    reset_frame_time();
}

void BaseScreensManager::replace_screen(const std::shared_ptr<BaseScreenControl>& screen, ScreenAnimationType type,
                                        bool bring_old_to_front)
{
    finish_pending_change();

    if (const size_t covers = covering_screens(*screen)) {
        // The replaced screen was hidden when it was covered, and is not
        // detached, as in any replace.
        const std::shared_ptr<BaseScreenControl> replaced = m_screens[covers].screen;
        m_screens[covers].screen = screen;
        come_in_beneath(screen, covers);
        remove_child(replaced.get());
        reset_frame_time();
        return;
    }

    m_change = change_replace;
    m_incoming = screen;
    m_outgoing = m_screens.front().screen;
    // The new screen takes over the replaced one's type; no caller pops such a screen.
    const ScreenAnimationType recorded = m_screens.front().type;
    m_screens.erase(m_screens.begin());
    m_screens.insert(m_screens.begin(), ScreenEntry{screen, recorded});
    add_child(screen);

    start_replace_transition(type);
    if (bring_old_to_front) {
        m_outgoing->bring_to_front();
    }
    // The replaced screen keeps its manager link and is not detached.
    switch_off(*m_outgoing);
    m_outgoing->on_hide_begin();
    attach_and_begin_showing(screen);
    reset_frame_time();
}

void BaseScreensManager::push_finished()
{
    if (m_change != change_push) {
        return;
    }
    m_change = change_none;
    on_push_finished();
    // The covered screen stays a child, updated and drawn beneath the new top.
    finish_change(false);
}

void BaseScreensManager::pop_finished()
{
    if (m_change != change_pop) {
        return;
    }
    m_change = change_none;
    on_pop_finished();
    finish_change(true);
}

void BaseScreensManager::replace_finished()
{
    if (m_change != change_replace) {
        return;
    }
    m_change = change_none;
    on_replace_finished();
    finish_change(true);
}

void BaseScreensManager::finish_pending_change()
{
    switch (m_change) {
    case change_push:
        push_finished();
        break;
    case change_pop:
        pop_finished();
        break;
    case change_replace:
        replace_finished();
        break;
    case change_none:
        break;
    }
}

void BaseScreensManager::finish_change(bool remove_outgoing)
{
    const std::shared_ptr<BaseScreenControl> outgoing = m_outgoing;
    const std::shared_ptr<BaseScreenControl> incoming = m_incoming;
    // The notifications below may start the next change, which sets its own screens.
    m_outgoing.reset();
    m_incoming.reset();

    if (outgoing) {
        outgoing->on_hide_end();
    }
    if (incoming) {
        incoming->activate();
    }
    if (remove_outgoing && outgoing) {
        remove_child(outgoing.get());
    }
}

size_t BaseScreensManager::covering_screens(const BaseScreenControl& incoming) const
{
    if (incoming.m_stays_on_top) {
        return 0;
    }
    size_t covers = 0;
    while (covers < m_screens.size() && m_screens[covers].screen->m_stays_on_top) {
        ++covers;
    }
    return covers < m_screens.size() ? covers : 0;
}

void BaseScreensManager::come_in_beneath(const std::shared_ptr<BaseScreenControl>& screen, size_t covers)
{
    ControlPtr lowest_cover;
    for (const ControlPtr& child : children()) {
        for (size_t i = 0; i < covers && !lowest_cover; ++i) {
            if (child == m_screens[i].screen) {
                lowest_cover = child;
            }
        }
        if (lowest_cover) {
            break;
        }
    }
    add_child(screen, lowest_cover);
    screen->m_manager = this;
    screen->on_attach(this);
    // Shown only once the screens over it have gone.
    switch_off(*screen);
}

void BaseScreensManager::attach_and_begin_showing(const std::shared_ptr<BaseScreenControl>& screen)
{
    screen->m_manager = this;
    screen->on_attach(this);
    switch_off(*screen);
    screen->on_show_begin();
}

} // namespace kq::base_game

#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class AnimationInstance;
class LayeredControls;
} // namespace kq::base_game

namespace kq::ho_game {

// The story's introduction before the main menu: a looping background over
// the layout "intro_new", five pages played one after the other once the
// screen is active, a frame, a skip button and music played once. The end
// of page 5 or a skip finishes it at the next update: the page stops and
// the end function runs, once. Built on the menus' loading thread: the
// constructor builds controls and loads resources only.
class IntroScreen : public base_game::BaseScreenControl
{
public:
    IntroScreen(float width, float height, user_interface::UserInterfaceContext* context);
    // Drops what the screen loaded ("intro").
    ~IntroScreen() override;

    void set_end_callback(std::function<void()> callback) { m_on_finished = std::move(callback); }

    // The default cursor, then the intro music over the menu's.
    void on_show_end() override;
    // The intro music fades out; the theme below comes back.
    void on_hide_begin() override;
    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // The page becomes the current one and plays from its start to its end.
    void start_page(base_game::AnimationInstance* page);
    void start_first_page();
    // Queues the finish for the next update; a request while one is queued
    // (a skip as page 5 ends, two skips in a frame) is ignored, so the end
    // function runs once.
    void end_intro();
    // Stops the current page, then the end function.
    void finish();

    base_game::AnimationInstance* current_page() const { return m_current_page; }

private:
    void add_pages();

    // One of the named animations; not owned.
    base_game::AnimationInstance* m_current_page = nullptr;
    std::function<void()> m_on_finished;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    std::shared_ptr<base_game::LayeredControls> m_frame;
    std::shared_ptr<base_game::LayeredControls> m_skip;
    bool m_is_finish_requested = false;
    bool m_is_music_pushed = false;
};

} // namespace kq::ho_game

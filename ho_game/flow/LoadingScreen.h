#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class AnimationInstance;
}

namespace kq::ho_game {

// The screen over a running loading job: the "loading_screen" layout centred,
// its progress bar posed by the bytes the job has loaded, the wait cursor,
// and no input.
class LoadingScreen : public base_game::BaseScreenControl
{
public:
    // A missing "loading_screen" layout or animation raises the engine exception.
    LoadingScreen(float width, float height, user_interface::UserInterfaceContext* context);
    ~LoadingScreen() override;

    // Poses the progress the worker stored since the last update, if any.
    void update(float dt) override;
    void on_show_begin() override;
    // The bar is full while the screen goes out.
    void on_hide_begin() override;

    // Called on the loading job's thread: keeps loaded / expected (at most 1)
    // for the next update; nothing when nothing is expected.
    void set_progress(uint32_t loaded, uint32_t expected);

    // Its time is the progress shown, from 0 to 1.
    const std::shared_ptr<base_game::AnimationInstance>& progress_animation() const { return m_progress_animation; }

private:
    void pose(float progress);

    std::shared_ptr<base_game::AnimationInstance> m_progress_animation;
    // The one value shared with the worker; negative while nothing new waits.
    std::atomic<float> m_pending_progress{-1.0f};
};

} // namespace kq::ho_game

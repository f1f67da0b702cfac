/*
 * On execute, looks up an animation by name on the screen given at construction and plays it to
 * the named marker; a name the screen does not find does nothing. The screen pointer is
 * dereferenced unchecked, so it must be valid when execute runs.
 */
#include "kq/base_game/PlayScreenAnimationAction.h"

#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(PlayScreenAnimationAction)

PlayScreenAnimationAction::PlayScreenAnimationAction(BaseScreenControl* screen, const std::string& animation_name,
                                                     const std::string& marker_name)
    : m_screen(screen)
    , m_animation_name(animation_name)
    , m_marker_name(marker_name)
{
}

void PlayScreenAnimationAction::execute()
{
    if (const std::shared_ptr<AnimationInstance> instance = m_screen->find_animation(m_animation_name)) {
        instance->play_to_marker(m_marker_name);
    }
}

} // namespace kq::base_game

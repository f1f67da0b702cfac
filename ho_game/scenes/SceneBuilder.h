#pragma once

#include <functional>
#include <memory>

#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/scenes/SceneRow.h"

namespace kq::base_game {
class Parameter;
}

namespace kq::ho_game {

// Builds a hidden-object scene from its row, running the row's steps in
// the row's order. The level stays playable when the data lacks something
// the row names: a missing animation, track, layer of a binding or sound
// file is left out; only a missing layout raises the engine exception.
class SceneBuilder
{
public:
    // The plane is the scene class's own field; the build fills it.
    static void build(BaseHOLevelScreen& screen, const SceneRow& row,
                      std::shared_ptr<user_interface::BaseControl>& plane,
                      const std::shared_ptr<base_game::Parameter>& state);

    // What the row sets while the scene is constructed.
    static void construct(BaseHOLevelScreen& screen, const SceneRow& row);

    // Queues the help screen on the row's topics, the first shown.
    static void show_help(BaseHOLevelScreen& screen, const SceneRow& row);

    // Offers the help when the row asks for it at the tickets phase, in play only.
    static void on_tickets_phase(BaseHOLevelScreen& screen, const SceneRow& row, int restoring);

    // A handler of the row's form, bound to the screen: live (0) it plays
    // the animation on from where it stands, with its sound and its "then"
    // as the completion; restoring (1) it poses it and its "thens". Its
    // "also" animations move in the same form; its unbinding comes first,
    // in both cases. The scene's row, when given, supplies the "thens" of
    // scripted animations.
    static BaseHOLevelScreen::Handler handler(BaseHOLevelScreen& screen, const SceneHandlerRow& row,
                                              const SceneRow* scene = nullptr);

    // Queues the action on the level: running while it is on the stack and
    // active, else until it is next activated (an action queued running
    // under a screen on top would push its screen during that one's pop).
    static void queue_on_level(base_game::BaseScreenControl& screen, const std::function<void()>& step);

    // Whether the tree holds the hidden-object nodes of a saved scene; a
    // tree without them (only the common level keys) is played fresh.
    static bool has_scene_state(const base_game::Parameter& state);
};

} // namespace kq::ho_game

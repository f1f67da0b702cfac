/*
 * Static helpers that the mini-game screens call on the common level screen. They cover help and
 * hint set-up, building a plane of layouts under the level plane, turning a layer into a draggable
 * holder, a delayed level-complete dialog, drop sounds, and reading the counted nodes of saved
 * state. build_plane runs the common scene build before it creates the plane and attaches it to
 * the screen's level plane. entry_count bounds the loops that index saved children by a stored
 * count.
 */
#include "ho_game/minigames/MiniGameFrame.h"

#include <cerrno>
#include <cstdlib>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"

namespace kq::ho_game {

void MiniGameFrame::set_up(SimpleGameLevelScreen& screen, const std::string& help_layout)
{
    screen.create_help_panel(help_layout, 0);
    // Hints are switched off, and their controls too, for mini-games that have no items to hint
    // at.
    screen.set_hint_enabled(false);
    screen.set_hint_controls_enabled(false);
}

std::shared_ptr<user_interface::BaseControl> MiniGameFrame::build_plane(
    SimpleGameLevelScreen& screen, const std::string& music, const std::shared_ptr<base_game::Parameter>& state,
    const std::vector<std::string>& layouts, bool against_right_edge,
    std::vector<std::shared_ptr<base_game::LayeredControls>>& built)
{
    screen.m_music_name = music;
    // The qualified call runs the common build even though each calling screen overrides
    // build_scene, and it avoids calling back into that override.
    screen.SimpleGameLevelScreen::build_scene(state);

    auto plane = std::make_shared<user_interface::BaseControl>("background plane", screen.context());
    screen.m_level_plane->add_child(plane);
    for (const std::string& name : layouts) {
        const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
        if (!layout) {
            throw Exception(ExceptionMessage("The mini-game needs the missing layout " + name));
        }
        auto controls = std::make_shared<base_game::LayeredControls>(screen.context(), plane, *layout);
        // Each layout resizes the plane, so with several layouts the size of the last one holds.
        plane->set_size(float(controls->original_width()), float(controls->original_height()));
        plane->notify_size_changed();
        if (name == leather_back) {
            // Every leather layer is disabled, so the background takes no part in play.
            for (const std::shared_ptr<base_game::MaskedControl>& control : controls->items()) {
                control->disable();
            }
        }
        built.push_back(controls);
    }
    if (against_right_edge) {
        // For example, a 1024-wide screen and an 800-wide plane give x = 224.
        plane->set_position(screen.m_width - plane->m_width, 0.0f);
    }
    return plane;
}

std::shared_ptr<base_game::MaskedControl> MiniGameFrame::require(const base_game::LayeredControls& layout,
                                                                 const std::string& layout_name,
                                                                 const std::string& layer_name)
{
    std::shared_ptr<base_game::MaskedControl> layer = layout.find(layer_name);
    // A missing layer is an error in the data, not a case the puzzles handle.
    if (!layer) {
        throw Exception(ExceptionMessage("The layout {0} lacks its layer {1}", ExceptionArgument::text(layout_name),
                                         ExceptionArgument::text(layer_name)));
    }
    return layer;
}

std::shared_ptr<base_game::DraggingControl> MiniGameFrame::make_holder(
    user_interface::BaseControl& plane, const std::shared_ptr<user_interface::BaseControl>& layer,
    const std::string& name)
{
    auto holder = std::make_shared<base_game::DraggingControl>(name, layer->context());
    const user_interface::BaseControl::Matrix& at = layer->local_transform();
    // The holder takes its place from e41 and e42 of the layer's transform and the layer's size.
    // The layer is then set to 0, 0 inside the holder, so it does not move on screen.
    holder->set_position(at.e41, at.e42);
    holder->set_size(layer->m_width, layer->m_height);

    // Read before the layer is removed, because afterwards the layer no longer has a sibling in
    // the plane.
    const user_interface::BaseControl::ControlPtr before = plane.previous_child(layer.get());
    plane.remove_child(layer.get());
    layer->set_position(0.0f, 0.0f);
    holder->add_child(layer);

    plane.add_child(holder);
    // Without a sibling before it the layer was first: so is the holder.
    plane.move_child_after(before.get(), holder.get());
    return holder;
}

void MiniGameFrame::complete_after(SimpleGameLevelScreen& screen, float delay)
{
    SimpleGameLevelScreen* level = &screen;
    // The raw screen pointer is captured, and the dialog is requested only after the delay passes
    // through the screen's actions.
    screen.add_action(std::make_shared<base_game::CallbackAction>([level] { level->show_level_complete(); }), delay);
}

void MiniGameFrame::play_drop_sound(const std::string& name)
{
    base_game::play_sound(base_game::effects_volume(), name);
}

size_t MiniGameFrame::entry_count(const std::string& value, size_t present)
{
    // Cleared so that an ERANGE seen below comes from this strtoll.
    errno = 0;
    char* end = nullptr;
    const long long count = std::strtoll(value.c_str(), &end, 10);
    // No digits read, or a count of 0 or less, gives 0. For example, "abc" and "-3" both read no
    // entries.
    if (end == value.c_str() || count <= 0) {
        return 0;
    }
    // A count too large for any type still reads only what is there.
    if (errno == ERANGE || static_cast<unsigned long long>(count) > present) {
        // A value of 7 over 5 children gives 5. An overflowing value makes strtoll return
        // LLONG_MAX with ERANGE set, which also gives the number present.
        return present;
    }
    return size_t(count);
}

size_t MiniGameFrame::entry_count(const std::shared_ptr<base_game::Parameter>& root, const std::string& name)
{
    // A null root or a missing node both count as no entries.
    const std::shared_ptr<base_game::Parameter> node = root ? root->find_child(name) : nullptr;
    if (!node) {
        return 0;
    }
    return entry_count(node->m_value, node->m_parameters.size());
}

void MiniGameFrame::end_restore(SimpleGameLevelScreen& screen)
{
    // The same two calls as set_up, repeated because the common restore runs between them.
    screen.set_hint_enabled(false);
    screen.set_hint_controls_enabled(false);
}

} // namespace kq::ho_game

/*
 * Builds a painting hidden-object scene from a Row. It sets the row's music, runs the common scene
 * build, then builds the optional leather back and the painting layout into one plane and
 * registers the painting as the scene layers. A click-through wrong-click layer goes over the
 * painting, the screen's item settings are adjusted, any saved state is loaded, and items are
 * picked fresh when nothing was restored. halvard and crusaders are the two rows defined here.
 */
#include "ho_game/minigames/PaintingLevelBuilder.h"

#include <cmath>

#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/minigames/MiniGameFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"

namespace kq::ho_game {

const PaintingLevelBuilder::Row PaintingLevelBuilder::halvard = {"painting_level_1", "terminal_0.ogg", "painting2",
                                                                 true};
const PaintingLevelBuilder::Row PaintingLevelBuilder::crusaders = {"painting_level_0", "paintings_0.ogg",
                                                                   "painting_level_0", false};

namespace {

// Each layout this builder uses must exist, and a missing one raises the engine exception naming
// it.
std::shared_ptr<base_game::LevelDesc> layout_of(const std::string& name)
{
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
    if (!layout) {
        throw Exception(ExceptionMessage("The painting needs the missing layout " + name));
    }
    return layout;
}

} // namespace

std::shared_ptr<user_interface::BaseControl> PaintingLevelBuilder::build(
    BaseHOLevelScreen& screen, const Row& row, const std::shared_ptr<base_game::Parameter>& state)
{
    screen.m_music_name = row.music;
    // The qualified call runs the common build and not the calling screen's own build_scene
    // override.
    screen.SimpleGameLevelScreen::build_scene(state);

    auto plane = std::make_shared<user_interface::BaseControl>("background plane", screen.context());
    // The leather back is built into the plane before the painting layout.
    if (row.on_leather) {
        // Not scene layers: left as built.
        base_game::LayeredControls(screen.context(), plane, *layout_of(MiniGameFrame::leather_back));
    }
    screen.m_level_plane->add_child(plane);

    auto painting = std::make_shared<base_game::LayeredControls>(screen.context(), plane, *layout_of(row.layout));
    screen.set_scene_layers(painting);
    // The plane is sized from the painting alone, whether or not a leather back was built.
    plane->set_size(float(painting->original_width()), float(painting->original_height()));
    plane->notify_size_changed();
    if (!row.on_leather) {
        // Centred in free_width, shifted by menu_width and floored to a whole pixel. For example,
        // a free width of 800 and a plane of 701 give 49.5 plus menu_width, floored.
        plane->set_position(std::floor((free_width - plane->m_width) / 2.0f + menu_width), 0.0f);
    }
    for (const std::shared_ptr<base_game::MaskedControl>& layer : painting->items()) {
        const std::string& name = layer->m_name;
        // Layers whose names contain "$" or "@" are disabled. The same marks are among the
        // fragments excluded below.
        if (name.find('$') != std::string::npos || name.find('@') != std::string::npos) {
            layer->disable();
        }
    }

    // Over the whole painting and letting the pointer through: a click
    // marks a wrong click first, and an item under it clears the mark.
    auto error = std::make_shared<base_game::AnimatedControl>(error_layer, screen.context());
    error->set_size(plane->m_width, plane->m_height);
    BaseHOLevelScreen* level = &screen;
    // Each click first marks a wrong click, and an item under the click clears the mark.
    error->m_click = [level] { level->mark_wrong_click(); };
    error->m_pass_through = true;
    plane->add_child(error);

    // The whole plane, leather back included, becomes the screen's scene plane.
    screen.m_scene_plane = plane;
    screen.m_show_item_rows = false;
    // These are appended to any fragments the screen already holds.
    for (const char* fragment : {" -t", " -s", "$", "@", "#", "ticket -"}) {
        screen.exclude_fragments.push_back(fragment);
    }

    if (state) {
        // Loaded after the scene layers and exclusions are set, since the loaded state is read
        // against them.
        screen.load_state(state);
    }
    // A tree without finds or groups takes the fresh form.
    if (screen.m_layer_groups.empty() && screen.m_found_item_layers.empty()) {
        screen.pick_items(-1);
    }
    return plane;
}

} // namespace kq::ho_game

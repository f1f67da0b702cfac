#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseDifferencesLevelScreen.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "support/GameHarness.h"

// What the differences tests share: the game at its main menu, levels built
// off the stack or pushed onto it, a level on a layout made in code, and
// readable summaries of a level's pieces and saved state.
namespace kq::test_support {

using Names = std::vector<std::string>;

// A game screen that writes down what the levels report, instead of acting on it.
class WatchingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    void complete_level_screen(const std::string& level_name, const std::string& level_key) override
    {
        m_completed.push_back(level_name + "/" + level_key);
    }

    Names m_finished;
    Names m_completed;
};

// At the main menu: no splash, the system cursor, a returning player and a
// watching game screen; no help asked for, so a level offers none.
inline GameHarness::Settings differences_settings()
{
    GameHarness::Settings settings;
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.options.push_back({"config", "system.custom_cursors", "false"});
    settings.player = L"Tester";
    settings.game_screen = [](user_interface::UserInterfaceContext* context, float width, float height) {
        return std::make_shared<WatchingGameScreen>(context, width, height);
    };
    return settings;
}

inline bool start_without_help(GameHarness& game, uint32_t seed = 1)
{
    GameHarness::Settings settings = differences_settings();
    settings.seed = seed;
    if (!game.start_at_main_menu(settings)) {
        return false;
    }
    game.game_screen().m_need_help_promt = false;
    game.game_screen().m_need_help_screen = false;
    return true;
}

inline WatchingGameScreen& watching(GameHarness& game)
{
    return dynamic_cast<WatchingGameScreen&>(game.game_screen());
}

// One layer of a layout made in code; every layer shows the same picture.
struct CodeLayer
{
    std::string name;
    int32_t x;
    int32_t y;
};

// A differences level on a layout made in code, its scene at (190, 0).
class CodeBuiltLevel : public ho_game::BaseDifferencesLevelScreen
{
public:
    static constexpr int32_t piece_width = 70;
    static constexpr int32_t piece_height = 44;

    CodeBuiltLevel(ho_game::GameScreen* game, std::vector<CodeLayer> layers, float offset)
        : BaseDifferencesLevelScreen(game->context(), "code_level", "differences_level_2", game)
        , m_layers(std::move(layers))
        , m_offset(offset)
    {
    }

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override
    {
        base_game::LevelDesc layout;
        layout.m_original_width = 834;
        layout.m_original_height = 768;
        for (const CodeLayer& layer : m_layers) {
            base_game::LevelDescItem item;
            item.m_name = layer.name;
            item.m_bounds = {{layer.x, layer.y}, {layer.x + piece_width, layer.y + piece_height}};
            item.m_texture_bounds = {{0, 0}, {piece_width, piece_height}};
            item.m_opacity = 255.0f;
            item.m_texture_resource = resource_manager::ResourceID("rt_texture", "find_differences3_cup 1.png", 0);
            item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
            layout.m_items.push_back(item);
        }
        m_plane = std::make_shared<user_interface::BaseControl>("background plane", context());
        m_level_plane->add_child(m_plane);
        m_scene = std::make_shared<base_game::LayeredControls>(context(), m_plane, layout);
        m_plane->set_size(834.0f, 768.0f);
        m_plane->set_pixel_position(190.0f, 0.0f);
        create_pieces(m_plane, m_offset);
        if (state) {
            load_state(state);
        }
    }

    std::shared_ptr<user_interface::BaseControl> m_plane;

private:
    std::vector<CodeLayer> m_layers;
    float m_offset;
};

// A level of the class, named so, built at once with the state (none: fresh).
template <class Level>
std::shared_ptr<Level> build_level(GameHarness& game, const std::string& name,
                                   const std::shared_ptr<base_game::Parameter>& state = nullptr)
{
    auto level = std::make_shared<Level>(game.game_screen().context(), name, &game.game_screen());
    level->m_is_scene_built = true;
    level->build_scene(state);
    return level;
}

// Fades the level in over the top screen and waits until it is active.
inline bool push_level(GameHarness& game, const std::shared_ptr<ho_game::BaseGameLevelScreen>& level)
{
    game.screens_manager().push_screen(level, base_game::sat_fade, false);
    return game.settle() && level->m_is_active;
}

inline mathematics::Vector2<float> position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// Each holder as "name x,y" with " placed" when it takes no input, by name.
inline Names holders(const ho_game::BaseDifferencesLevelScreen& level)
{
    Names shown;
    for (const auto& [name, holder] : level.m_piece_holders) {
        const auto at = position_of(*holder);
        shown.push_back(name + " " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) +
                        (holder->m_enabled ? "" : " placed"));
    }
    return shown;
}

// Each listed item as "name count".
inline Names item_counts(const ho_game::BaseDifferencesLevelScreen& level)
{
    Names counts;
    for (const auto& item : level.m_items_container->m_items) {
        counts.push_back(item->m_name + " " + std::to_string(item->m_remaining_count));
    }
    return counts;
}

// The differences part of a saved tree, as "placed_pieces=2[piece=a piece=b] hinted_item=".
inline std::string differences_nodes(const base_game::Parameter& root)
{
    std::string text;
    for (const char* name : {"placed_pieces", "hinted_item"}) {
        const auto node = root.find_child(name);
        if (!node) {
            text += std::string(name) + " missing ";
            continue;
        }
        text += node->m_name + "=" + node->m_value;
        if (!node->m_parameters.empty()) {
            text += "[";
            for (const auto& child : node->m_parameters) {
                text += child->m_name + "=" + child->m_value + " ";
            }
            text += "]";
        }
        text += " ";
    }
    return text;
}

// The holder's index among its parent's children.
inline long order_of(const user_interface::BaseControl& control)
{
    const auto& children = control.parent()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == &control) {
            return long(i);
        }
    }
    return -1;
}

} // namespace kq::test_support

/*
 * Implements the harness: ProbeHOLevel turns SceneLayer records into a level description, puts the
 * resulting layers on a "scene" plane under the level's own plane and, by default, wraps it in a
 * panning view. HOLevelGame starts the game to its main menu with a completion-recording game
 * screen, pushes probe levels over it and turns layer names into clicks at their screen centres.
 * make_level uses the screen pointer that start stores, so start must succeed first.
 */
#include "HOLevelSupport.h"

#include <algorithm>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/Ticket.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface_pc/Window.h"
#include "kq/user_interface_pc/WindowsUserInterfaceInputEventListener.h"

namespace kq::test_support {

namespace {

// A generated one-colour texture, stretched over each layer.
const char* const layer_texture = "help_file_background.png";

} // namespace

// The level is named "probe", which is the name the completion list records.
ProbeHOLevel::ProbeHOLevel(ho_game::GameScreen* game_screen)
    : BaseHOLevelScreen(game_screen->context(), "probe", "key_1", game_screen)
{
}

void ProbeHOLevel::build(const std::vector<SceneLayer>& layers, float plane_width, float plane_height, bool with_view)
{
    base_game::LevelDesc desc;
    // The description's original size is the plane's size, so layer bounds are plane coordinates.
    desc.m_original_width = int32_t(plane_width);
    desc.m_original_height = int32_t(plane_height);
    for (const SceneLayer& layer : layers) {
        base_game::LevelDescItem item;
        item.m_name = layer.name;
        item.m_bounds = {{layer.x, layer.y}, {layer.x + layer.width, layer.y + layer.height}};
        // Each layer shows a 4 by 4 texel patch stretched over its bounds; opacity 255 is full.
        item.m_texture_bounds = {{0, 0}, {4, 4}};
        item.m_opacity = 255.0f;
        item.m_hidden = layer.hidden;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", layer_texture, 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        desc.m_items.push_back(item);
    }
    // A new scene plane is made and attached on each call.
    m_scene = std::make_shared<user_interface::BaseControl>("scene", context());
    m_scene->set_size(plane_width, plane_height);
    m_level_plane->add_child(m_scene);
    set_scene_layers(std::make_shared<base_game::LayeredControls>(context(), m_scene, desc));
    if (!with_view) {
        return;
    }
    // The view is at most 768 high and centred: a 600 plane gives (768 - 600) / 2 = 84.
    const float view_height = std::min(plane_height, 768.0f);
    const float view_y = (768.0f - view_height) / 2.0f;
    m_scene->set_position(195.0f, view_y);
    // View width 1024 - 211 = 813 from x 195, so its right edge is 1008.
    create_panning_control({195.0f, view_y}, {1024.0f - 211.0f, view_height}, m_scene);
    pan_by({0.0f, 0.0f}, {0.0f, 0.0f});
}

ho_game::BaseHOLevelScreen::Layer ProbeHOLevel::layer(const std::string& name) const
{
    return find_scene_layer(name);
}

std::vector<std::string> ProbeHOLevel::rows() const
{
    std::vector<std::string> rows;
    // One row per item in container order, with " hidden" added for a row not shown.
    for (const auto& item : m_items_container->m_items) {
        rows.push_back(item->m_name + ":" + std::to_string(item->m_remaining_count) + (item->m_visible ? "" : " hidden"));
    }
    return rows;
}

bool HOLevelGame::start()
{
    GameHarness::Settings settings;
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Tester";
    // The game owns the screen; the raw pointer kept here stays valid while the game runs.
    settings.game_screen = [this](user_interface::UserInterfaceContext* context, float width, float height) {
        auto screen = std::make_shared<CompletionGameScreen>(context, width, height);
        m_screen = screen.get();
        return screen;
    };
    if (!m_game.start(settings)) {
        return false;
    }
    // Waits for the main menu up to 30 in the harness's time, then settles.
    if (!m_game.run_until([&] { return m_game.screens().front() == "Main Menu"; }, 30.0)) {
        return false;
    }
    return m_game.settle();
}

std::shared_ptr<ProbeHOLevel> HOLevelGame::make_level()
{
    return std::make_shared<ProbeHOLevel>(m_screen);
}

void HOLevelGame::push(const std::shared_ptr<ProbeHOLevel>& level)
{
    // Pushed with a fade and the false flag; settle lets the transition run out before returning.
    m_game.screens_manager().push_screen(level, base_game::sat_fade, false);
    m_game.settle();
}

void HOLevelGame::centre(const ProbeHOLevel& level, const std::string& name, int32_t& x, int32_t& y)
{
    const auto layer = level.layer(name);
    const auto& world = layer->world_transform();
    // World position plus half the size, truncated: a 60-wide layer at world x 100 gives 130.
    x = int32_t(world.e41 + layer->m_width / 2.0f);
    y = int32_t(world.e42 + layer->m_height / 2.0f);
}

void HOLevelGame::click_layer(const ProbeHOLevel& level, const std::string& name)
{
    int32_t x = 0;
    int32_t y = 0;
    centre(level, name, x, y);
    m_game.click_at(x, y);
}

void HOLevelGame::press_at(int32_t x, int32_t y)
{
    m_game.press_at(x, y);
}

void HOLevelGame::move_to(int32_t x, int32_t y)
{
    m_game.move_pointer(x, y);
}

void HOLevelGame::release()
{
    m_game.release();
}

int HOLevelGame::count_sounds(const std::string& name)
{
    // take_sounds empties the record, so each count covers only sounds since the previous take.
    const std::vector<std::string> sounds = m_game.take_sounds();
    return int(std::count(sounds.begin(), sounds.end(), name));
}

std::wstring number_on(const ProbeHOLevel& level, const std::string& host)
{
    std::wstring text;
    // at throws when the host has no ticket; only direct text children are read.
    for (const auto& child : level.m_tickets.at(host)->m_ticket_layer->children()) {
        if (auto label = std::dynamic_pointer_cast<user_interface::TrueTypeTextControl>(child)) {
            text += label->text;
        }
    }
    return text;
}

} // namespace kq::test_support

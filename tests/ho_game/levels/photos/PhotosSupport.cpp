/*
 * Support for the photo and puzzle level tests: it turns plain rectangles into LevelDesc layouts,
 * provides probe levels that build a table from those layouts and expose its groups, items and
 * item rows, and provides a PhotosGame wrapper over GameHarness. PhotosGame starts the game up to
 * the main menu, pushes levels, drives the pointer, and records played sounds through a global
 * observer into g_sounds, which take_sounds empties. Sounds are recorded only after start has
 * installed the observer. Free helpers find a control's screen centre, click an overlay, and print
 * a Parameter tree.
 */
#include "PhotosSupport.h"

#include <algorithm>
#include <sstream>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/base_game/Parameter.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/user_interface_pc/Window.h"
#include "kq/user_interface_pc/WindowsUserInterfaceInputEventListener.h"

namespace kq::test_support {

namespace {

// A generated one-colour texture, stretched over each layer.
const char* const layer_texture = "help_file_background.png";

// Filled by the observer installed in start and emptied by take_sounds; it is shared by every
// PhotosGame in the process.
std::vector<std::string> g_sounds;

} // namespace

// Each PhotoLayer becomes a fully opaque item with the same generated texture, in the order given.
base_game::LevelDesc make_layout(int32_t width, int32_t height, const std::vector<PhotoLayer>& layers)
{
    base_game::LevelDesc desc;
    desc.m_original_width = width;
    desc.m_original_height = height;
    for (const PhotoLayer& layer : layers) {
        base_game::LevelDescItem item;
        item.m_name = layer.name;
        // The bounds run from corner to corner: a strip of width 300 gives {0, 0} to {300, 100}.
        item.m_bounds = {{layer.x, layer.y}, {layer.x + layer.width, layer.y + layer.height}};
        item.m_texture_bounds = {{0, 0}, {4, 4}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", layer_texture, 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        desc.m_items.push_back(item);
    }
    return desc;
}

ProbePhotosLevel::ProbePhotosLevel(ho_game::GameScreen* game_screen)
    : BasePhotosLevelScreen(game_screen->context(), "photos probe", "key_1", game_screen)
{
}

// Loads a table layer that fills the scene, creates each photo on it, scatters the groups and adds
// the panning control; a state, when given, is loaded last, after the scatter.
void ProbePhotosLevel::build(int32_t table_width, int32_t table_height,
                             const std::vector<std::pair<std::string, base_game::LevelDesc>>& photos,
                             const std::shared_ptr<base_game::Parameter>& state)
{
    load_scene(make_layout(table_width, table_height, {{"table", 0, 0, table_width, table_height}}));
    for (const auto& photo : photos) {
        create_photos(photo.first, photo.second);
    }
    scatter_pieces(1.0f);
    create_panning_control();
    if (state) {
        load_state(state);
    }
}

// operator[] adds an empty list for an unknown layout name; the returned reference points into the
// table's map, so callers see joins as they happen.
std::vector<ProbePhotosLevel::Group>& ProbePhotosLevel::groups(const std::string& layout_name) const
{
    return m_table->m_groups[layout_name];
}

// Returns the first group with this exact name, or null if there is none.
ProbePhotosLevel::Group ProbePhotosLevel::group(const std::string& layout_name, const std::string& name) const
{
    for (const Group& group : groups(layout_name)) {
        if (group->m_name == name) {
            return group;
        }
    }
    return nullptr;
}

// Uses find, so an unknown layout gives null without adding an entry.
std::shared_ptr<ho_game::PhotoItem> ProbePhotosLevel::item(const std::string& layout_name,
                                                           const std::string& name) const
{
    const auto items = m_photo_items.find(layout_name);
    if (items != m_photo_items.end()) {
        for (const auto& item : items->second) {
            if (item->m_name == name) {
                return item;
            }
        }
    }
    return nullptr;
}

namespace {

// Each round stacks every group at the first group's position, then drops each group that is still
// listed. Rounds stop after 8, or once a single group remains.
template <class Level>
void assemble_groups(Level& level, std::vector<std::shared_ptr<ho_game::PhotoPiecesLayer>>& groups)
{
    // Each drop joins what fits; a few rounds join any chain.
    for (int round = 0; round < 8 && groups.size() > 1; ++round) {
        const auto first = groups.front();
        const float x = first->local_transform().e41;
        const float y = first->local_transform().e42;
        // The loops run over a copy, because on_piece_drag_end removes absorbed groups from the
        // live list.
        const auto listed = groups;
        for (const auto& group : listed) {
            group->set_position(x, y);
        }
        for (const auto& group : listed) {
            // Skips groups that were already taken by an earlier drop in this round.
            if (groups.size() > 1 && std::find(groups.begin(), groups.end(), group) != groups.end()) {
                // As after a drag: no wrong click.
                level.m_table->m_click_valid = false;
                level.on_piece_drag_end(*group);
            }
        }
    }
}

} // namespace

void ProbePhotosLevel::assemble(const std::string& layout_name)
{
    assemble_groups(*this, groups(layout_name));
}

// One "name:count" entry per item, in container order, giving each item's remaining count.
std::vector<std::string> ProbePhotosLevel::rows() const
{
    std::vector<std::string> rows;
    for (const auto& item : m_items_container->m_items) {
        rows.push_back(item->m_name + ":" + std::to_string(item->m_remaining_count));
    }
    return rows;
}

ProbePuzzleLevel::ProbePuzzleLevel(ho_game::GameScreen* game_screen)
    : BasePuzzleLevelScreen(game_screen->context(), "puzzle probe", "key_2", game_screen)
{
}

// Follows the same order as the photos build, but cuts pictures with create_pieces.
void ProbePuzzleLevel::build(int32_t table_width, int32_t table_height,
                             const std::vector<std::pair<std::string, base_game::LevelDesc>>& pictures,
                             const std::shared_ptr<base_game::Parameter>& state)
{
    load_scene(make_layout(table_width, table_height, {{"table", 0, 0, table_width, table_height}}));
    for (const auto& picture : pictures) {
        create_pieces(picture.first, picture.second);
    }
    scatter_pieces(1.0f);
    create_panning_control();
    if (state) {
        load_state(state);
    }
}

std::vector<ProbePuzzleLevel::Group>& ProbePuzzleLevel::groups(const std::string& layout_name) const
{
    return m_table->m_groups[layout_name];
}

void ProbePuzzleLevel::assemble(const std::string& layout_name)
{
    assemble_groups(*this, groups(layout_name));
}

// Turns off the splash screen, and the screen factory keeps a raw pointer to the created
// PhotosGameScreen in m_screen. It fails if the main menu is not the front screen within a limit
// of 30.0, or if settling fails.
bool PhotosGame::start()
{
    GameHarness::Settings settings;
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Tester";
    settings.game_screen = [this](user_interface::UserInterfaceContext* context, float width, float height) {
        auto screen = std::make_shared<PhotosGameScreen>(context, width, height);
        m_screen = screen.get();
        return screen;
    };
    if (!m_game.start(settings)) {
        return false;
    }
    if (!m_game.run_until([&] { return m_game.screens().front() == "Main Menu"; }, 30.0)) {
        return false;
    }
    if (!m_game.settle()) {
        return false;
    }
    // The observer is installed only after startup, so sounds played while starting are not
    // recorded.
    g_sounds.clear();
    base_game::set_play_sound_observer([](const std::string& name, float volume, bool /*found*/) {
        // A volume below 1 appends the rounded percentage: 0.0 gives "@0" and 0.5 gives "@50";
        // full volume keeps the bare name.
        g_sounds.push_back(volume < 1.0f ? name + "@" + std::to_string(int(volume * 100.0f + 0.5f)) : name);
    });
    return true;
}

void PhotosGame::push(const std::shared_ptr<base_game::BaseScreenControl>& level)
{
    // After the fade settles, the sounds of the transition are thrown away.
    m_game.screens_manager().push_screen(level, base_game::sat_fade, false);
    m_game.settle();
    take_sounds();
}

void PhotosGame::pop()
{
    m_game.screens_manager().pop_screen();
    m_game.settle();
}

void PhotosGame::press_at(int32_t x, int32_t y)
{
    m_game.press_at(x, y);
}

void PhotosGame::move_to(int32_t x, int32_t y)
{
    m_game.move_pointer(x, y);
}

void PhotosGame::release()
{
    m_game.release();
}

std::vector<std::string> PhotosGame::take_sounds()
{
    std::vector<std::string> taken;
    // The swap hands back everything recorded and leaves g_sounds empty.
    taken.swap(g_sounds);
    return taken;
}

void screen_centre(user_interface::BaseControl& control, int32_t& x, int32_t& y)
{
    const auto& world = control.world_transform();
    const auto corner = control.anchor_offset();
    // Takes the centre of the control's box, shifted by its anchor offset, through the world
    // transform.
    const auto centre =
        world.transform({corner.x + control.m_width / 2.0f, corner.y + control.m_height / 2.0f, 0.0f, 1.0f});
    // Truncated to whole pixels.
    x = int32_t(centre[0]);
    y = int32_t(centre[1]);
}

void click_overlay(PhotosGame& game, ProbePhotosLevel& level, const std::string& layout,
                   const user_interface::BaseControl& overlay)
{
    // Raises the photo's first group and moves it to (400, 300) before the overlay's centre is
    // clicked; one frame is then stepped.
    level.groups(layout).front()->bring_to_front();
    level.groups(layout).front()->set_position(400, 300);
    int32_t x = 0;
    int32_t y = 0;
    // screen_centre takes a non-const reference.
    screen_centre(const_cast<user_interface::BaseControl&>(overlay), x, y);
    game.press_at(x, y);
    game.release();
    game.m_game.step();
}

std::string tree_text(const base_game::Parameter& node, int depth)
{
    std::ostringstream out;
    // Indents two spaces per depth, then writes children one level deeper, so a root "a = 1" with
    // child "b = 2" prints as "a = 1", then "  b = 2".
    out << std::string(size_t(depth) * 2, ' ') << node.m_name << " = " << node.m_value << "\n";
    for (const auto& child : node.m_parameters) {
        out << tree_text(*child, depth + 1);
    }
    return out.str();
}

} // namespace kq::test_support

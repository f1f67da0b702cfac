/*
 * Builds and runs the player list. on_attach lays down a back shade, the layout "profiles" and
 * five fixed rows, each made of a player cell and a free-slot cell, and refresh shows exactly one
 * of the two. Names are read from the current ProfilesManager each time the screen is attached or
 * shown again, so every change goes to that manager first and is then redrawn by refresh. A click
 * on a name selects that player and closes the screen. Delete asks through a yes/no sub screen,
 * and create opens the new-player sub screen. Deleting and selecting both save the list through
 * the provider.
 */
#include "ho_game/menus/ProfilesScreen.h"

#include <string>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/CreateNewProfileScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BackShadeRenderable.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/YesNoDialogScreen.h"
#include "kq/render_system/FontStyle.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

namespace {

const char* const profiles_layout_name = "profiles";
const char* const cell_layout = "profile_cell";
const char* const empty_cell_layout = "empty_profile_cell";
const char* const delete_layout = "delete_profile_dialog";
const char* const highlight_animation = "main_menu_on_mouse_over";
constexpr float label_width = 268.0f;
constexpr float label_height = 32.0f;

// Null when no provider is current, so every caller checks the result before using it.
std::shared_ptr<base_game::ProfilesManager> profiles()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    return provider ? provider->manager() : nullptr;
}

// Zero without a manager, which refresh reads as every slot being free.
size_t profile_count()
{
    const auto manager = profiles();
    return manager ? manager->m_profile_names.size() : 0;
}

// Saving goes through the provider, not the manager, and nothing is written when there is no
// provider.
void save()
{
    if (const auto provider = base_game::ProfilesManagerProvider::current()) {
        base_game::save_profiles(*provider);
    }
}

// The first of the two layers, else the second; empty with neither.
std::shared_ptr<base_game::MaskedControl> find_either(const base_game::LayeredControls& layout, const char* first,
                                                      const char* second)
{
    std::shared_ptr<base_game::MaskedControl> layer = layout.find(first);
    return layer ? layer : layout.find(second);
}

// Right-aligned in a 268 by 32 box and raised 8 pixels inside its holder; only the colour differs
// between callers.
std::shared_ptr<user_interface::TrueTypeTextControl> make_label(user_interface::UserInterfaceContext* context,
                                                                const user_interface::BaseControl::Color& color)
{
    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context, "", "book antiqua", 26,
                                                                       render_system::fs_regular);
    label->set_pixel_position(0.0f, -8.0f);
    label->set_size(label_width, label_height);
    label->alignment = user_interface::ta_right | user_interface::ta_vertical_centre;
    label->m_color = color;
    return label;
}

} // namespace

ProfilesScreen::ProfilesScreen(user_interface::UserInterfaceContext* context)
    : BaseScreenControl("Profiles", context)
{
}

ProfilesScreen::~ProfilesScreen() = default;

void ProfilesScreen::load_layouts(user_interface::BaseControl& holder)
{
    for (const char* name : {profiles_layout_name, cell_layout, empty_cell_layout, delete_layout}) {
        MenuFrame::build_layout(holder, name);
    }
    // The label is built and not kept: only the loading done while building it matters, as with
    // the layouts above.
    make_label(holder.context(), user_interface::BaseControl::Color());
}

void ProfilesScreen::on_attach(base_game::BaseScreensManager* /*manager*/)
{
    auto background = std::make_shared<user_interface::BaseControl>("background", context());
    background->set_renderable(std::make_shared<base_game::BackShadeRenderable>(context()->render_context()));
    // Sized once from the screen as it is at attach time; this class has no size handler to follow
    // later changes.
    background->set_size(m_width, m_height);
    add_child(background);

    m_layout = MenuFrame::build_layout(*this, profiles_layout_name);
    // true here, unlike the rows, which pass false so that their name layer keeps taking clicks.
    MenuFrame::wire_menu_buttons(*m_layout, MenuFrame::marks_b_and_n, true);
    // "-b" is tried before "-n". With neither layer present, the screen has no working create
    // button.
    if (const auto create = find_either(*m_layout, "create -b", "create -n")) {
        create->m_click = [this] { on_create(); };
    }
    for (int32_t row = 0; row < row_count; ++row) {
        build_row(row);
    }
    // Shows the right cell in each row before the first show.
    refresh();
}

void ProfilesScreen::build_row(int32_t row)
{
    user_interface::UserInterfaceContext* context = this->context();
    // Rows are 48 pixels apart, starting at 267: row 0 sits at 267 and row 4 at 459.
    const float y = 267.0f + 48.0f * float(row);
    ProfileRow entry;

    entry.cell = std::make_shared<user_interface::BaseControl>("cell", context);
    add_child(entry.cell);
    entry.cell->set_pixel_position(283.0f, y);
    const auto layers = MenuFrame::build_layout(*entry.cell, cell_layout);
    // Sized to the layout's original size, so the cell covers exactly its layers.
    entry.cell->set_size(float(layers->original_width()), float(layers->original_height()));
    // The name must take clicks: no input-off pass here.
    MenuFrame::wire_menu_buttons(*layers, MenuFrame::marks_b_and_n, false);
    if (const auto remove = find_either(*layers, "delete -b", "delete -n")) {
        // The row index is captured, not a name. When the answer comes, the index is looked up in
        // the list as it is then.
        remove->m_click = [this, row] { on_delete(row); };
    }

    entry.name_label = make_label(context, user_interface::BaseControl::Color(0.277f, 0.635f, 0.831f, 1.0f));

    auto holder = std::make_shared<base_game::AnimatedControl>("", context);
    holder->set_pixel_position(90.0f, 10.0f);
    holder->set_size(label_width, label_height);
    holder->add_child(entry.name_label);
    entry.name_label->update_world_colors();
    // Without the highlight animation the name gets no rollover light but still works as a button.
    if (const auto animation = base_game::get_layered_animation(highlight_animation)) {
        auto instance = std::make_shared<base_game::AnimationInstance>(animation);
        instance->bind("control", holder);
        instance->m_channels = 16;
        instance->apply(-1.0f);
        holder->m_animation = instance;
    }
    if (const auto name = layers->find("name")) {
        name->m_click = [this, row] { select_profile(row); };
        // Weak: the layer must not keep its row's holder alive.
        const std::weak_ptr<base_game::AnimatedControl> weak_holder = holder;
        name->m_enter = [weak_holder] {
            if (const auto lit = weak_holder.lock()) {
                MenuFrame::rollover_forward(*lit);
            }
        };
        name->m_leave = [weak_holder] {
            if (const auto lit = weak_holder.lock()) {
                MenuFrame::rollover_backward(*lit);
            }
        };
    }
    // Out of input, like the free-slot layers below, so the pointer is handled by the name layer
    // alone.
    holder->disable();
    entry.cell->add_child(holder);

    // Same position as the player cell; each of its layers is switched out of input, so a free
    // slot reacts to nothing.
    entry.empty_cell = std::make_shared<user_interface::BaseControl>("cell", context);
    add_child(entry.empty_cell);
    entry.empty_cell->set_pixel_position(283.0f, y);
    const auto empty_layers = MenuFrame::build_layout(*entry.empty_cell, empty_cell_layout);
    entry.empty_cell->set_size(float(empty_layers->original_width()), float(empty_layers->original_height()));
    for (const auto& layer : empty_layers->items()) {
        layer->disable();
    }

    // Both cells stay hidden until refresh decides which one is shown.
    entry.cell->m_visible = false;
    entry.empty_cell->m_visible = false;
    // Rows are pushed in order, so m_rows[i] is the row whose index the handlers captured.
    m_rows.push_back(entry);
}

void ProfilesScreen::on_show_begin()
{
    refresh();
}

void ProfilesScreen::refresh()
{
    const auto manager = profiles();
    const size_t count = profile_count();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Example: with three players, rows 0-2 show names and rows 3-4 show free slots. Players
        // beyond the fifth are not listed.
        const bool taken = i < count;
        m_rows[i].cell->m_visible = taken;
        m_rows[i].empty_cell->m_visible = !taken;
        if (taken) {
            // manager cannot be null here, because count is zero without a manager and taken would
            // then be false.
            m_rows[i].name_label->text = manager->profile_name(static_cast<int32_t>(i));
        }
    }
}

void ProfilesScreen::on_create()
{
    MenuFrame::play_click_sound();
    open_new_profile_screen();
}

void ProfilesScreen::open_new_profile_screen()
{
    const size_t count = profile_count();
    // on_create has already played the click sound by the time this returns early.
    if (count >= static_cast<size_t>(row_count)) {
        return;
    }
    MenuFrame::open_sub_screen(*this, std::make_shared<CreateNewProfileScreen>(context(), count > 0));
}

void ProfilesScreen::on_delete(int32_t row)
{
    MenuFrame::play_click_sound();
    auto dialog = std::make_shared<base_game::YesNoDialogScreen>(context(), delete_layout, m_width, m_height);
    // Only answer 1 counts as yes; every other value is treated as no.
    dialog->m_on_result = [this, row](int answer) { on_delete_answer(row, answer == 1); };
    MenuFrame::open_sub_screen(*this, dialog);
}

void ProfilesScreen::on_delete_answer(int32_t row, bool yes)
{
    const auto manager = profiles();
    // The row is checked against the list as it stands now, so an index outside it does nothing.
    if (!yes || !manager || row < 0 || static_cast<size_t>(row) >= manager->m_profile_names.size()) {
        return;
    }
    // Only the name: the player's file stays in the map and on disk, so the
    // same name made again gets it back.
    manager->m_profile_names.erase(manager->m_profile_names.begin() + row);
    save();
    refresh();
    if (manager->m_profile_names.empty()) {
        // Deferred rather than opened directly from inside the answer handler.
        MenuFrame::defer(*this, [this] { open_new_profile_screen(); });
    }
}

void ProfilesScreen::select_profile(int32_t row)
{
    MenuFrame::play_click_sound();
    const auto manager = profiles();
    // The click sound plays even when the row turns out to be invalid.
    if (!manager || row < 0 || static_cast<size_t>(row) >= manager->m_profile_names.size()) {
        return;
    }
    manager->select_profile(row);
    save();
    MenuFrame::close_screen(*this);
    // A profile that did not read was set aside on the way.
    if (auto* game = dynamic_cast<GameScreen*>(manager->owner())) {
        game->tell_set_aside_saves();
    }
}

} // namespace kq::ho_game

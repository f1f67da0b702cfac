/*
 * Runs the new-player dialog. On attach it builds the shaded "enter_name" layout and adds a
 * focused edit box, and both the layout's "ok" button and return in the box call on_ok. on_ok
 * trims the typed name and ignores it when empty. If the profiles list already holds the name, it
 * opens the same-name notice as a sub-screen; otherwise it adds the profile, saves it and closes.
 * m_done is set on the first close, and once it is set on_ok and escape do nothing.
 */
#include "ho_game/menus/CreateNewProfileScreen.h"

#include <algorithm>
#include <string>

#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/PlayerNameValidator.h"
#include "ho_game/menus/ShadedDialog.h"
#include "kq/base_game/OkDialogScreen.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/user_interface/EditControl.h"
#include "kq/user_interface/TextBox.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "enter_name";
// Layout of the OkDialogScreen opened on a duplicate name, which is why load_layouts builds it
// beside the dialog's own.
const char* const same_name_layout = "same_profile_dialog";

} // namespace

CreateNewProfileScreen::CreateNewProfileScreen(user_interface::UserInterfaceContext* context, bool can_cancel)
    : BaseScreenControl("Create New Profile", context)
    , m_can_cancel(can_cancel)
{
}

CreateNewProfileScreen::~CreateNewProfileScreen() = default;

void CreateNewProfileScreen::load_layouts(user_interface::BaseControl& holder)
{
    for (const char* name : {layout_name, same_name_layout}) {
        MenuFrame::build_layout(holder, name);
    }
}

void CreateNewProfileScreen::on_attach(base_game::BaseScreensManager* /*manager*/)
{
    // The layout's "ok" button is wired to the same check that return in the edit box runs.
    m_layout = build_shaded_dialog(*this, layout_name, "ok", [this] { on_ok(); });

    user_interface::UserInterfaceContext* context = this->context();
    m_name_edit = std::make_shared<user_interface::EditControl>(context, "book antiqua");
    m_name_edit->set_pixel_position(360.0f, 374.0f);
    m_name_edit->set_size(322.0f, 40.0f);
    m_name_edit->set_text_color(user_interface::BaseControl::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Return in the box behaves exactly like the ok button.
    m_name_edit->m_enter = [this] { on_ok(); };
    m_name_edit->m_validator = std::make_shared<PlayerNameValidator>(m_name_edit->text_box()->font());
    // Focus goes to the box so typing reaches it without a click first.
    context->set_focus(m_name_edit.get());
    add_child(m_name_edit);
}

void CreateNewProfileScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    // Escape acts only while enabled, only when the opener allowed cancelling, and only before any
    // close; a second escape after it finds m_done set.
    if (message.type == user_interface::uim_escape && m_enabled && m_can_cancel && !m_done) {
        m_done = true;
        MenuFrame::close_screen(*this);
    }
}

void CreateNewProfileScreen::on_ok()
{
    // Without a provider there is no list to check against, so the check below leaves at once.
    const auto provider = base_game::ProfilesManagerProvider::current();
    // Inactive: the notice lies above, and return in the box, which keeps
    // the focus, must not open a second one.
    if (m_done || !m_is_active || !m_name_edit || !provider) {
        return;
    }
    // Only the trimmed text is compared and stored.
    const std::wstring name = trim_player_name(m_name_edit->text());
    if (name.empty()) {
        return;
    }
    const std::vector<std::wstring>& names = provider->manager()->m_profile_names;
    // std::find compares whole strings exactly, so "Anna" and "anna" are two names.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        // The notice is opened over this screen at its size, and this screen stays open so the
        // name can be changed.
        MenuFrame::open_sub_screen(
            *this, std::make_shared<base_game::OkDialogScreen>(context(), same_name_layout, m_width, m_height));
        return;
    }
    // Set before adding, so from here on neither ok, return nor escape acts again.
    m_done = true;
    provider->manager()->add_profile(name);
    base_game::save_profiles(*provider);
    MenuFrame::close_screen(*this);
}

} // namespace kq::ho_game

/*
 * Pushes notices about saved files onto the game screen's screen stack, using that screen's
 * context, size and manager. tell_set_aside_saves gathers the names that the profiles and options
 * resource contexts set aside and sorts them into three kinds. It then pushes one notice for each
 * kind found. tell_of_failed_save shows the provider's due failure notice only while the stack is
 * idle and the top screen is one the player rests on. That notice can end the game once the player
 * confirms it.
 */
#include "ho_game/flow/SaveNotices.h"

#include <memory>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "ho_game/menus/UnsavedProgressDialog.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/NoticeDialogScreen.h"
#include "kq/base_game/OptionsResourceContext.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/ProfilesResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::ho_game {

namespace {

using base_game::sat_fade;

const char* const notice_dialog_layout = "notice_dialog";

} // namespace

SaveNotices::SaveNotices(GameScreen& game)
    : m_game(game)
{
}

void SaveNotices::show_notice(const std::string& key)
{
    auto dialog = std::make_shared<base_game::NoticeDialogScreen>(m_game.context(), notice_dialog_layout, key,
                                                                  m_game.m_width, m_game.m_height);
    dialog->set_size(m_game.m_width, m_game.m_height);
    m_game.m_manager->push_screen(dialog, sat_fade, false);
}

void SaveNotices::tell_set_aside_saves()
{
    // With no resource manager there is nothing to gather.
    const auto resources = resource_manager::ResourceContextManager::current();
    if (!resources) {
        return;
    }
    bool list = false;
    bool profile = false;
    bool options = false;
    if (const auto profiles = std::dynamic_pointer_cast<base_game::ProfilesResourceContext>(
            resources->context_for(resource_manager::ResourceID(base_game::rt_profile_id(), "", 0)))) {
        // Each name is sorted by its file name: profile files call for the profile notice, and any
        // other name from this context calls for the players-list notice. Several names of one
        // kind still give one notice.
        for (const std::string& name : profiles->take_set_aside()) {
            (base_game::ProfilesManager::is_profile_file_name(name) ? profile : list) = true;
        }
    }
    if (const auto sets = std::dynamic_pointer_cast<base_game::OptionsResourceContext>(
            resources->context_for(resource_manager::ResourceID(base_game::rt_options_id(), "", 0)))) {
        // Any name at all gives the options notice; taking the list means a later call reports
        // only names set aside after this one.
        options = !sets->take_set_aside().empty();
    }
    // Pushed last, shown first: the players list, a profile, the options.
    if (options) {
        show_notice("notice_options_reset");
    }
    if (profile) {
        show_notice("notice_profile_reset");
    }
    if (list) {
        show_notice("notice_players_rebuilt");
    }
}

void SaveNotices::tell_of_failed_save()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    // The notice waits while there is no manager, the manager is changing screens, or the stack is
    // empty. It stays due, so a later call tries again.
    if (!provider || !provider->save_failure_notice().is_due() || !m_game.m_manager
        || m_game.m_manager->is_changing() || m_game.m_manager->screens().empty()) {
        return;
    }
    const std::shared_ptr<base_game::BaseScreenControl>& top = m_game.m_manager->screens().front().screen;
    // The player is at rest on the main menu, the chapter screen, the current level or a profiles
    // screen; when the game is to quit, any top screen will do.
    const bool at_rest = m_quit_after_notice || top == m_game.m_main_menu_screen || top == m_game.m_chapter_screen
                         || (m_game.m_current_level && top == m_game.m_current_level)
                         || dynamic_cast<ProfilesScreen*>(top.get()) != nullptr;
    if (!at_rest) {
        return;
    }
    // The notice is taken only once it is sure to be pushed, so each failure is told once.
    provider->save_failure_notice().take();
    auto notice =
        std::make_shared<UnsavedProgressDialog>(m_game.context(), m_game.m_width, m_game.m_height, m_quit_after_notice);
    notice->set_size(m_game.m_width, m_game.m_height);
    if (m_quit_after_notice) {
        // The callback holds this object, so the notices object must outlive the dialog.
        notice->m_on_ok = [this] { m_game.quit(); };
        // Whatever comes due while the player reads it goes on beneath it.
        notice->m_stays_on_top = true;
    }
    m_game.m_manager->push_screen(notice, sat_fade, false);
}

} // namespace kq::ho_game

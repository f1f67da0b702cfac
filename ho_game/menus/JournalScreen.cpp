/*
 * Shows the journal layout, built under the "journal" segment. For each key in the game screen's
 * entry list that has a "<key> -n" tab, it shows the tab and the key's " -t" and " -r" layers and
 * wires the tab to on_entry_clicked, then opens the active entry. show_entry hides each listed
 * entry's page and " -c" layer, shows the key's, and stores the key back as the game screen's
 * active entry. Escape and the close button both go through close.
 */
#include "ho_game/menus/JournalScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

namespace {

const char* const journal_segment_name = "journal";
const char* const journal_layout_name = "journal";
const char* const close_button = "map_menu -n";

} // namespace

JournalScreen::JournalScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen)
    : BaseScreenControl("Journal", context)
    , m_game_screen(game_screen)
{
    const auto segment = MenuFrame::record_segment(journal_segment_name);
    MenuFrame::take_size(*this, *game_screen);
    m_layers = MenuFrame::build_layout(*this, journal_layout_name);
    MenuFrame::wire_menu_buttons(*m_layers, MenuFrame::marks_n, true);
    if (const auto button = m_layers->find(close_button)) {
        button->m_click = [this] { close(); };
    }
    for (const std::string& key : m_game_screen->m_journal_entries) {
        const auto tab = m_layers->find(key + " -n");
        // A key without its tab is skipped entirely: neither its " -t" nor its " -r" layer is
        // shown.
        if (!tab) {
            continue;
        }
        tab->m_visible = true;
        set_visible(key + " -t", true);
        set_visible(key + " -r", true);
        // The key is copied into the lambda, since the loop variable changes each round.
        tab->m_click = [this, key] { on_entry_clicked(key); };
    }
    show_entry(m_game_screen->m_active_journal_entry);
}

JournalScreen::~JournalScreen()
{
    MenuFrame::unload_segment(journal_segment_name);
    m_layers.reset();
}

void JournalScreen::set_visible(const std::string& layer, bool visible) const
{
    if (const auto control = m_layers->find(layer)) {
        control->m_visible = visible;
    }
}

void JournalScreen::show_entry(const std::string& key)
{
    for (const std::string& entry : m_game_screen->m_journal_entries) {
        set_visible(entry, false);
        set_visible(entry + " -c", false);
    }
    // An empty list has no page to show, whatever the active key says.
    if (!m_game_screen->m_journal_entries.empty()) {
        // The key's layers are shown whenever the layout has them, whether or not the key is
        // listed.
        set_visible(key, true);
        set_visible(key + " -c", true);
    }
    m_game_screen->set_active_journal_entry(key);
}

void JournalScreen::on_entry_clicked(const std::string& key)
{
    MenuFrame::play_click_sound();
    show_entry(key);
}

void JournalScreen::close()
{
    MenuFrame::play_click_sound();
    MenuFrame::close_screen(*this);
}

void JournalScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    // Ignored while the screen is disabled.
    if (message.type == user_interface::uim_escape && m_enabled) {
        close();
    }
}

} // namespace kq::ho_game

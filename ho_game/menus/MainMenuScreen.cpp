/*
 * Builds the main menu from "main_menu" at the game screen's size. It wires six buttons, adds the
 * player-name label, starts five decorations and defers the profile check. Start game either asks
 * whether to continue ("start_game") or, with nothing to continue, goes straight to the game-type
 * question ("start_game_modes"). Each question is a YesNoCancelDialogScreen built within its own
 * segment. Its answer handler unloads that segment, then defers the follow-up. Options, help and
 * profiles open sub-screens; quit and bonus go to the game screen.
 */
#include "ho_game/menus/MainMenuScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/CreateNewProfileScreen.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/OptionsScreen.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/YesNoCancelDialogScreen.h"
#include "kq/render_system/FontStyle.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

const char* const main_menu_layout_name = "main_menu";
// Any layer whose name contains "bonus" belongs to the bonus button and follows
// set_bonus_available.
const char* const bonus_mark = "bonus";
const char* const bonus_rollover = "bonus -r";
const char* const continue_layout = "start_game";
const char* const continue_segment = "start_game";
const char* const game_type_layout = "start_game_modes";
const char* const game_type_segment = "game_type_dialog";

// A decoration's layer name, whether it uses clones, and the delay range passed to
// start_decoration.
struct Decoration
{
    const char* name;
    bool clones;
    float min_delay;
    float max_delay;
};

// In the order they start.
const Decoration decorations[] = {
    {"roza_vetrov", false, 0.0f, 0.0f}, {"flare1", false, 5.0f, 15.0f}, {"flare2", true, 5.0f, 15.0f},
    {"flare3", false, 5.0f, 15.0f},     {"ship", true, 5.0f, 15.0f},
};

} // namespace

MainMenuScreen::MainMenuScreen(GameScreen* game_screen, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("Main Menu", context)
    , m_game_screen(game_screen)
{
    MenuFrame::take_size(*this, *game_screen);
    m_layers = MenuFrame::build_layout(*this, main_menu_layout_name);
    // Here the buttons end in " -n", except change_profile, which ends in " -b".
    MenuFrame::wire_menu_buttons(*m_layers, MenuFrame::marks_b_and_n, true);
    MenuFrame::wire_click(*m_layers, "start_game -n", [this] { on_start_game(); });
    MenuFrame::wire_click(*m_layers, "options -n", [this] { on_options(); });
    MenuFrame::wire_click(*m_layers, "help -n", [this] { on_help(); });
    MenuFrame::wire_click(*m_layers, "quit_game -n", [this] { on_quit(); });
    MenuFrame::wire_click(*m_layers, "change_profile -b", [this] { on_change_profile(); });
    MenuFrame::wire_click(*m_layers, "bonus -n", [this] { on_bonus(); });

    // Starts empty; update_player_name fills it each time the screen starts to show.
    m_player_name = std::make_shared<user_interface::TrueTypeTextControl>(context, "", "book antiqua", 26,
                                                                         render_system::fs_regular);
    m_player_name->set_pixel_position(190.0f, 668.0f);
    m_player_name->set_size(180.0f, 36.0f);
    m_player_name->alignment = user_interface::ta_left | user_interface::ta_vertical_centre;
    m_player_name->m_color = user_interface::BaseControl::Color(0.277f, 0.635f, 0.831f, 1.0f);
    add_child(m_player_name);
    m_player_name->update_world_colors();

    start_decorations();
    // check_profiles runs on a later update, not inside the constructor.
    MenuFrame::defer(*this, [this] { check_profiles(); });
}

MainMenuScreen::~MainMenuScreen() = default;

// A decoration the data lacks is left out.
void MainMenuScreen::start_decorations()
{
    for (const Decoration& decoration : decorations) {
        MenuFrame::start_decoration(*this, *m_layers, decoration.name, decoration.clones, decoration.min_delay,
                                    decoration.max_delay);
    }
}

void MainMenuScreen::set_bonus_available(bool available)
{
    m_is_bonus_available = available;
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layers->items()) {
        // Substring match, so "bonus -n", "bonus -r" and any other bonus layer follow together.
        if (layer->m_name.find(bonus_mark) != std::string::npos) {
            layer->m_visible = available;
        }
    }
    if (!available) {
        return;
    }
    // Without the rollover or its animation the button simply has no rollover.
    if (const std::shared_ptr<base_game::MaskedControl> rollover = m_layers->find(bonus_rollover)) {
        if (rollover->m_animation) {
            rollover->m_animation->apply(-1.0f);
        }
    }
}

void MainMenuScreen::on_show_begin()
{
    update_player_name();
}

void MainMenuScreen::on_show_end()
{
    MenuFrame::show_default_cursor(*this);
}

void MainMenuScreen::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    MenuFrame::pass_cursor_message(*this, message, state);
}

void MainMenuScreen::update_player_name()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    // With no provider or no profiles, the label keeps its previous text.
    if (!provider || provider->manager()->m_profile_names.empty()) {
        return;
    }
    // Shows the first name in the list.
    m_player_name->text = provider->manager()->profile_name(0);
}

void MainMenuScreen::check_profiles()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    if (!provider || provider->manager()->m_profile_names.empty()) {
        // Opened with can_cancel false, so escape cannot leave without a player.
        MenuFrame::open_sub_screen(*this, std::make_shared<CreateNewProfileScreen>(context(), false));
    }
    // Over the new-player screen: what became of an unreadable save comes first.
    if (m_game_screen) {
        m_game_screen->tell_set_aside_saves();
    }
}

void MainMenuScreen::on_start_game()
{
    // No chapter screen and no current chapter name means there is nothing to continue, so the
    // continue question is skipped.
    if (!m_game_screen->m_chapter_screen && m_game_screen->m_current_chapter_name.empty()) {
        show_game_type_dialog();
        return;
    }
    ask(continue_layout, continue_segment, &MainMenuScreen::on_start_game_answer);
}

void MainMenuScreen::show_game_type_dialog()
{
    ask(game_type_layout, game_type_segment, &MainMenuScreen::on_game_type_answer);
}

void MainMenuScreen::ask(const std::string& layout, const std::string& segment,
                         void (MainMenuScreen::*on_answer)(int))
{
    std::shared_ptr<base_game::YesNoCancelDialogScreen> dialog;
    {
        // Scoped to this block, so only the dialog's construction loads under the segment, which
        // the answer handler unloads.
        const auto recorder = MenuFrame::record_segment(segment);
        dialog = std::make_shared<base_game::YesNoCancelDialogScreen>(context(), layout, m_width, m_height);
    }
    // The member pointer lets this one helper serve both questions.
    dialog->m_on_result = [this, on_answer](int answer) { (this->*on_answer)(answer); };
    MenuFrame::open_sub_screen(*this, dialog);
}

// The follow-ups wait until the question has gone, so no second dialog is
// pushed over one still closing.
void MainMenuScreen::on_start_game_answer(int answer)
{
    MenuFrame::unload_segment(continue_segment);
    // Answer 1 continues the game and 0 leads to the game-type question; any other value only
    // unloads the segment.
    if (answer == 1) {
        MenuFrame::defer(*this, [this] { m_game_screen->continue_game(); });
    } else if (answer == 0) {
        MenuFrame::defer(*this, [this] { show_game_type_dialog(); });
    }
}

void MainMenuScreen::on_game_type_answer(int answer)
{
    MenuFrame::unload_segment(game_type_segment);
    // Answer 1 calls new_game(false) and 0 calls new_game(true); any other value only unloads the
    // segment.
    if (answer == 1) {
        MenuFrame::defer(*this, [this] { m_game_screen->new_game(false); });
    } else if (answer == 0) {
        MenuFrame::defer(*this, [this] { m_game_screen->new_game(true); });
    }
}

void MainMenuScreen::on_options()
{
    MenuFrame::open_sub_screen(*this, std::make_shared<OptionsScreen>(context(), m_game_screen));
}

void MainMenuScreen::on_help()
{
    MenuFrame::open_sub_screen(*this, std::make_shared<HelpScreen>(m_game_screen));
}

void MainMenuScreen::on_quit()
{
    m_game_screen->show_quit_dialog();
}

void MainMenuScreen::on_change_profile()
{
    MenuFrame::open_sub_screen(*this, std::make_shared<ProfilesScreen>(context()));
}

void MainMenuScreen::on_bonus()
{
    m_game_screen->start_freeplay();
}

} // namespace kq::ho_game

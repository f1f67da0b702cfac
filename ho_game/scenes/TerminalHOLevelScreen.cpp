/*
 * Builds the departure hall's row and defines TerminalHOLevelScreen on it with the level key
 * "ho_level_0". Its sounds are chained from scene_row_parts::sound. This is the only row shown
 * with tickets and free play together, and it alone queues help topics. Its step order puts
 * opening_scroll and sound_sources before handlers.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::sound;
using scene_row_parts::walkie_talkie_sounds;

SceneRow make_terminal_row()
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "level_0";
    // "particle" without the underscore: every particle layer is off.
    row.m_input_off = {"post_effect", "particle", "$", "@"};
    row.m_ambient_animation = "level_0_particles";
    // "piece of ticket" is excluded from the ordinary items. It is the second name of the "ticket"
    // group added to the story.
    row.m_exclude = {" -t",        " -s",        "$",         "@",        "#",    "piece of ticket",
                     "post_effect", "particle_", "ticket -", "fan",      "brush"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("walkie-talkie 2", walkie_talkie_sounds).heard(500.0f, 1000.0f),
        sound("", {"src/phone_ring_0.ogg", "src/phone_ring_1.ogg"}).at(540.0f, -100.0f).heard(450.0f, 1500.0f)
            .pauses(20.0f, 50.0f),
        sound("", {"src/phone_ring_2.ogg", "src/phone_ring_3.ogg"}).at(1200.0f, -100.0f).heard(450.0f, 1500.0f),
        sound("airplane", {"src/airplane_0.ogg"}).at(0.0f, -40.0f).depth(400.0f).heard(200.0f, 4000.0f),
        sound("clock 2", {"src/clock_1.ogg"}).heard(600.0f, 1200.0f).steady(),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    // Unlike the ticketless rows, free play here also hides the tickets.
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"ticket", "piece of ticket"}};
    row.m_items.m_create_tickets = true;
    row.m_items.m_offer_help = true;
    row.m_help_topics = {"scrolling", "visibility"};
    row.m_help_queue = SceneRow::HelpQueue::deferred;
    // Here opening_scroll and sound_sources come before handlers. In the LA1 and London rows,
    // handlers come first.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::opening_scroll, SceneStep::sound_sources,     SceneStep::handlers,
                   SceneStep::items};
    return row;
}

} // namespace

// The departure hall: the first hidden-object scene of the story, the one that teaches scrolling and the visibility
// mark.
KQ_SCENE_SCREEN_DEFINE(TerminalHOLevelScreen, "ho_level_0", make_terminal_row)

} // namespace kq::ho_game

/*
 * Defines the Malta level as one SceneRow and registers its screen under "ho_level_malta". One
 * scripted "chain" animation is shared by three ticket handlers. Flag and letter opener stop it at
 * their markers, and safe plays it out. The chain is posed only once every build step has run. The
 * build order is given explicitly to panned_first_order.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::cat_sounds;
using scene_row_parts::handler;
using scene_row_parts::panned_first_order;
using scene_row_parts::radio_sounds;
using scene_row_parts::scripted;
using scene_row_parts::sound;

SceneRow make_malta_row()
{
    SceneRow row;
    row.m_music = "malta_0.ogg";
    row.m_layout = "final_level_malta";
    // "particle_" layers stay clickable here.
    row.m_input_off = {"post_effect", "$", "@", "!"};
    // Substrings appended to exclude_fragments. Each input_off fragment above already appears
    // here, so the fragments step adds no extra entries.
    row.m_exclude = {" -t",         " -s",       "$", "@", "#", "!", "piece of ticket", "post_effect", "particle_",
                     "ticket -"};
    SceneAnimationRow chain = scripted("malta_chain", "chain",
                                       {{"letter", "letter -t"},
                                        {"flag", "flag -t"},
                                        {"letter_open", "!letter_open"},
                                        {"safe_back", "!safe_back"}});
    // The scripted step skips the first apply. SceneBuilder::build applies it after all steps,
    // including any state load, so it shows whatever time the handlers left it at.
    chain.m_pose_last = true;
    row.m_scripted = {chain};
    // The letter opener shows the open letter's ticket as the chain sets off.
    SceneHandlerRow opener = handler("letter opener", "chain", "safe", SceneHandlerRow::Form::chain);
    // On a live run these hosts are revealed before the chain plays. On a restore they are
    // revealed after the chain is posed at the "safe" marker.
    opener.m_reveal = {"!letter_open"};
    // All three handlers name "chain", so each ticket advances the same animation to the next
    // stop.
    row.m_ticket_handlers = {handler("flag", "chain", "flag", SceneHandlerRow::Form::chain), opener,
                             handler("safe", "chain", "", SceneHandlerRow::Form::to_the_end)};
    // Queues a deferred scroll to the plane's width and height.
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("kitten", cat_sounds).at(0.0f, -40.0f).heard(600.0f, 1200.0f),
        sound("radio set", radio_sounds).at(0.0f, -40.0f).heard(500.0f, 1500.0f),
        sound("handbell 89", {"src/ring-bell_0.ogg"}).at(0.0f, -40.0f).depth(500.0f).heard(400.0f, 900.0f),
        sound("handbell 1", {"src/ring-bell_0.ogg"}).at(0.0f, -20.0f).depth(500.0f).heard(400.0f, 900.0f),
        sound("handbell 865", {"src/ring-bell_0.ogg"}).at(0.0f, -40.0f).depth(500.0f).heard(400.0f, 900.0f),
        sound("", {"src/door_scretch_0.ogg"}).at(0.0f, -40.0f).depth(-400.0f).heard(600.0f, 2000.0f),
    };
    // item_fragments comes before the handlers in this list. The handlers only look up their
    // animation when called.
    row.m_order = panned_first_order({SceneStep::item_fragments, SceneStep::scripted_animations,
                                      SceneStep::ambient_animation, SceneStep::handlers, SceneStep::start_end});
    return row;
}

} // namespace

// Malta: the flag, the letter opener and the safe move one chain.
KQ_SCENE_SCREEN_DEFINE(MaltaHOLevelScreen, "ho_level_malta", make_malta_row)

} // namespace kq::ho_game

/*
 * Defines the garage level as one SceneRow and registers its screen under "ho_level_1". Three
 * scripted animations (plug, statue, chain) are bound to named layers. Three ticket handlers drive
 * them, and finishing the weight plays the statue, which then reveals a ticket. The row also names
 * a help topic and asks for help to be offered when the tickets phase starts live.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::common_exclude;
using scene_row_parts::common_input_off;
using scene_row_parts::fragments_first_order;
using scene_row_parts::handler;
using scene_row_parts::radio_sounds;
using scene_row_parts::sound;

SceneRow make_garage_row()
{
    SceneRow row;
    row.m_music = "garage_0.ogg";
    row.m_layout = "ho_level_1";
    // The shared lists from SceneRowParts, copied rather than written out per scene.
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "level_1_particles";
    row.m_exclude = common_exclude;
    // Binds only the "control" track, to the layer named "plug -t -c". The plug ticket handler
    // plays this animation to its end.
    SceneAnimationRow plug;
    plug.m_animation = "shteker_ticket";
    plug.m_screen_name = "plug";
    plug.m_bindings = {{"control", "plug -t -c"}};
    // Binds every layer of the layout. When it finishes, its then reveals the "particle_statue"
    // ticket. During a restore the ticket layer is made visible and posed at "default_end"
    // instead.
    SceneAnimationRow statue;
    statue.m_animation = "knight_particles";
    statue.m_screen_name = "statue";
    statue.m_bind_every_layer = true;
    statue.m_then = {{SceneThen::Kind::reveal_ticket, "particle_statue"}};
    // Two tracks bound by name. A layer missing from the layout leaves its track unbound.
    SceneAnimationRow chain;
    chain.m_animation = "chain_ticket";
    chain.m_screen_name = "chain";
    chain.m_bindings = {{"chain", "$chain -c"}, {"girya", "weight -t"}};
    row.m_scripted = {plug, statue, chain};
    // The view opens at the right end and glides back to the left.
    row.m_start_delta_x = -10000.0f;
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    // The chain form stops "chain" at the marker "chain". The sound is played only on a live run,
    // never on a restore.
    SceneHandlerRow switcher = handler("switcher", "chain", "chain", SceneHandlerRow::Form::chain);
    switcher.m_sound = "switcher.wav";
    // When the weight ticket plays "chain" to its end, the then plays "statue". On a restore,
    // "statue" is posed at its end and its own then (the ticket reveal) is followed posed.
    SceneHandlerRow weight = handler("weight", "chain", "", SceneHandlerRow::Form::to_the_end);
    weight.m_then = {{SceneThen::Kind::play, "statue"}};
    // Stored by key, so the order of this list does not decide which handler a ticket finds.
    row.m_ticket_handlers = {handler("plug", "plug", "", SceneHandlerRow::Form::to_the_end), weight, switcher};
    row.m_sounds = {
        sound("radio set", radio_sounds).at(0.0f, -40.0f).heard(450.0f, 1000.0f),
        sound("", {"src/garage_door_1.ogg", "src/garage_door_2.ogg", "src/metal-door-close_0.ogg"}).at(700.0f, 40.0f)
            .heard(500.0f, 1500.0f).pauses(20.0f, 40.0f),
        sound("watch", {"src/clock_3.ogg"}).heard(500.0f, 1200.0f).steady(),
        sound("clock 8", {"src/clock_1.ogg"}).heard(500.0f, 1200.0f).steady(),
        sound("telephone 2", {"src/old_phone_ring_0.ogg"}).at(0.0f, -100.0f).heard(500.0f, 1000.0f),
        sound("telephone 1", {"src/old_phone_ring_1.ogg"}).at(0.0f, -100.0f).heard(500.0f, 1000.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // on_tickets_phase calls offer_help only when restoring is 0, so a resumed level does not ask
    // again.
    row.m_items.m_offer_help_at_tickets = true;
    // show_help pushes a HelpScreen showing these topics. Running means it is queued through
    // queue_on_level rather than always deferred.
    row.m_help_topics = {"tickets"};
    row.m_help_queue = SceneRow::HelpQueue::running;
    row.m_order = fragments_first_order();
    return row;
}

} // namespace

// The garage: the scene that teaches the tickets. Its row scripts the plug, the chain and the weight, the statue
// showing the last ticket and the help at the tickets phase.
KQ_SCENE_SCREEN_DEFINE(GarageHOLevelScreen, "ho_level_1", make_garage_row)

} // namespace kq::ho_game

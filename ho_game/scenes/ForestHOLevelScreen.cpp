/*
 * Defines the forest level as one SceneRow and registers its screen under "forest_ho_level". The
 * row is plain data: SceneBuilder::build runs the steps listed in m_order against its fields.
 * Those fields cover the music, the layout, the layer filters, one scripted animation named
 * "chain", three ticket handlers that all drive it, the ambient sound sources and the item counts.
 * Nothing here runs until the screen builds its scene.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::fragments_first_order;
using scene_row_parts::handler;
using scene_row_parts::scripted;
using scene_row_parts::sound;

SceneRow make_forest_row()
{
    SceneRow row;
    row.m_music = "forest_0.ogg";
    row.m_layout = "forest";
    // These layers are disabled after the layout loads. The fragments step also adds each of them
    // to the exclude list if it is absent, so none can become an item.
    row.m_input_off = {"post_effect", "particle_", "$", "@", "!"};
    row.m_ambient_animation = "forest_particles";
    // Each entry is a substring, appended to the screen's exclude_fragments. Every input_off
    // fragment above already appears here, so the fragments step adds nothing more.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "post_effect", "particle_", "ticket -", "male sign"};
    // The pairs map animation tracks to layer names. The scripted step leaves out a pair whose
    // layer is not found.
    row.m_scripted = {scripted("forest_chain", "chain",
                               {{"key", "key -t"},
                                {"spear", "spear -t"},
                                {"magnet", "magnet -t"},
                                {"rope", "rope -t"},
                                {"magnet_with_rope", "!magnet_rope"},
                                {"lock", "lock -t"},
                                {"hole", "!hole"},
                                {"jewel_box", "!jewel-box"},
                                {"letter", "!letter"}})};
    // The view opens at the right end and glides back to the left.
    row.m_start_delta_x = -10000.0f;
    // Both deltas go to pan_by at the start_end step. After that, the to_origin scroll is queued
    // as a deferred action with target (0, 0).
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    // With the chain form, magnet and key each stop the shared "chain" animation at their own
    // marker. Lock uses to_the_end, so it plays the rest. On a restore each handler poses the
    // animation instead of playing it.
    row.m_ticket_handlers = {
        handler("magnet", "chain", "magnet", SceneHandlerRow::Form::chain),
        handler("key", "chain", "key", SceneHandlerRow::Form::chain),
        handler("lock", "chain", "", SceneHandlerRow::Form::to_the_end),
    };
    // The first string is the host passed to add_sound_source. Every file in the list is appended
    // as a 3D sound of that one source.
    row.m_sounds = {
        sound("", {"src/ocean_0.ogg"}).at(470.0f, 0.0f).heard(450.0f, 2000.0f).steady(),
        sound("bear", {"src/bear_0.ogg", "src/bear_2.ogg", "src/bear_3.ogg"}).at(0.0f, 100.0f),
        sound("owl", {"src/owl_0.ogg"}),
        sound("crow 1", {"src/raven_0.ogg"}).at(0.0f, 40.0f).heard(600.0f, 1000.0f),
        sound("crow 2", {"src/raven_0.ogg"}).at(0.0f, -40.0f).heard(600.0f, 1000.0f),
        sound("raven", {"src/raven_0.ogg"}).at(0.0f, -40.0f).heard(600.0f, 1000.0f),
    };
    // In freeplay mode 40 items are picked and the ticket layers are hidden. Any saved state is
    // then ignored.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    // Outside freeplay, 35 items are picked, or every item (-1) when developer.full_levels is set,
    // and then the tickets are created.
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // Copied to the screen's completion_delay before any build step runs.
    row.m_completion_delay = 4.0f;
    row.m_order = fragments_first_order();
    return row;
}

} // namespace

// The forest: the tools move in three stages as their tickets are checked, and the level ends a while after the
// last.
KQ_SCENE_SCREEN_DEFINE(ForestHOLevelScreen, "forest_ho_level", make_forest_row)

} // namespace kq::ho_game

/*
 * Checks the scene rows in four ways. Every registered row must have a valid build order and move
 * only what it builds. check_scene_order must report the first broken rule for a table of
 * hand-made orders. Each SoundForm builder call must change only its own fields of a
 * SceneSoundRow. The hand-made orders start from standard_scene_order, so each case differs from a
 * valid order by a single move, insert, repeat or removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SceneScreens.h"
#include "ho_game/scenes/SoundForm.h"

namespace kq::ho_game {
namespace {

// Moves one step of the standard order to sit directly before another step. The step is erased
// first, so the second find searches the shortened order; for example, moved(items, handlers)
// leaves every other step in place and puts items just ahead of handlers.
std::vector<SceneStep> moved(SceneStep step, SceneStep before)
{
    std::vector<SceneStep> order = standard_scene_order();
    order.erase(std::find(order.begin(), order.end(), step));
    order.insert(std::find(order.begin(), order.end(), before), step);
    return order;
}

TEST(SceneRow, EveryWrittenSceneBuildsInAnOrderThatKeepsItsDependencies)
{
    ASSERT_FALSE(scene_rows().empty());
    for (const auto& [name, row] : scene_rows()) {
        // An empty message means the order keeps every rule.
        EXPECT_EQ(check_scene_order(row->m_order), "") << name;
        // A backdrop the order never lays, or a step laying none, is a slip of the row.
        const bool lays = std::find(row->m_order.begin(), row->m_order.end(), SceneStep::backdrop) != row->m_order.end();
        // Ties the row's backdrop name to its order: a non-empty backdrop needs the backdrop step,
        // and an empty one forbids it.
        EXPECT_EQ(lays, !row->m_backdrop.empty()) << name;
    }
}

// What a row names for its moves must be something the row builds: a
// handler's animation and a "then" to play are scripted animations of the
// row (a misspelt one would leave a scene's tickets doing nothing), and a
// row that offers help has a topic to show.
TEST(SceneRow, EveryWrittenRowMovesOnlyWhatItBuilds)
{
    for (const auto& [name, row] : scene_rows()) {
        SCOPED_TRACE(name);
        // Names of the row's scripted animations; every animation that a handler or a then names
        // is looked up in this list.
        std::vector<std::string> scripted;
        for (const SceneAnimationRow& animation : row->m_scripted) {
            scripted.push_back(animation.m_screen_name);
        }
        const auto is_scripted = [&](const std::string& animation) {
            return std::find(scripted.begin(), scripted.end(), animation) != scripted.end();
        };
        // Pointers to every then list, from handlers and scripted animations alike, so that all of
        // them are checked in one pass below.
        std::vector<const std::vector<SceneThen>*> thens;
        // Ticket handlers and group handlers get the same checks by looping over the addresses of
        // both lists.
        for (const auto* handlers : {&row->m_ticket_handlers, &row->m_group_handlers}) {
            for (const SceneHandlerRow& handler : *handlers) {
                EXPECT_TRUE(is_scripted(handler.m_animation)) << handler.m_key;
                for (const SceneMove& move : handler.m_moves) {
                    EXPECT_TRUE(is_scripted(move.m_animation)) << handler.m_key;
                    // A stop-at-marker move must carry a marker, and any other kind of move must
                    // carry none.
                    EXPECT_EQ(move.m_kind == SceneMove::Kind::stop_at_marker, !move.m_marker.empty()) << handler.m_key;
                }
                for (const std::string& also : handler.m_also) {
                    EXPECT_TRUE(is_scripted(also)) << handler.m_key;
                }
                for (const auto& unbound : handler.m_unbind) {
                    EXPECT_TRUE(is_scripted(unbound.first)) << handler.m_key;
                }
                // In the same way, only a chain handler names a marker.
                EXPECT_EQ(handler.m_form == SceneHandlerRow::Form::chain, !handler.m_marker.empty()) << handler.m_key;
                thens.push_back(&handler.m_then);
            }
        }
        for (const SceneAnimationRow& animation : row->m_scripted) {
            thens.push_back(&animation.m_then);
        }
        for (const auto* list : thens) {
            for (const SceneThen& then : *list) {
                // A restart must name a scripted animation and give a delay range whose minimum
                // does not exceed its maximum.
                if (then.m_kind == SceneThen::Kind::restart) {
                    EXPECT_TRUE(is_scripted(then.m_name)) << then.m_name;
                    EXPECT_LE(then.m_min_delay, then.m_max_delay) << then.m_name;
                } else if (then.m_kind == SceneThen::Kind::play) {
                    EXPECT_TRUE(is_scripted(then.m_name)) << then.m_name;
                } else {
                    // Any then that is neither a restart nor a play is accepted only where the row
                    // creates tickets.
                    EXPECT_TRUE(row->m_items.m_create_tickets) << then.m_name;
                }
            }
        }
        // Either way of offering help needs at least one topic.
        if (row->m_items.m_offer_help || row->m_items.m_offer_help_at_tickets) {
            EXPECT_FALSE(row->m_help_topics.empty());
        }
    }
}

TEST(SceneRow, TheOrderCheckNamesTheFirstBrokenRule)
{
    // A valid order with items appended a second time.
    std::vector<SceneStep> twice = standard_scene_order();
    twice.push_back(SceneStep::items);
    // A valid order with start end taken out.
    std::vector<SceneStep> missing = standard_scene_order();
    missing.erase(std::find(missing.begin(), missing.end(), SceneStep::start_end));

    const struct
    {
        std::vector<SceneStep> order;
        std::string fault;
    } cases[] = {
        {standard_scene_order(), ""},
        // The fragments may come after the panning, the ambient animation after the fragments.
        {moved(SceneStep::item_fragments, SceneStep::ambient_animation), ""},
        {moved(SceneStep::base_build, SceneStep::music), "music must come before base build"},
        {moved(SceneStep::layout, SceneStep::plane), "plane must come before layout"},
        {moved(SceneStep::input_off, SceneStep::layout), "layout must come before input off"},
        {moved(SceneStep::panning, SceneStep::plane_position), "plane position must come before panning"},
        {moved(SceneStep::sound_sources, SceneStep::panning), "panning must come before sound sources"},
        {moved(SceneStep::start_end, SceneStep::panning), "panning must come before start end"},
        {moved(SceneStep::opening_scroll, SceneStep::panning), "panning must come before opening scroll"},
        {moved(SceneStep::items, SceneStep::handlers), "handlers must come before items"},
        {moved(SceneStep::items, SceneStep::item_fragments), "item fragments must come before items"},
        {twice, "items runs twice"},
        {missing, "start end is missing"},
    };
    // Each order must yield exactly its message, so a case fails if a different rule is named
    // first.
    for (const auto& c : cases) {
        EXPECT_EQ(check_scene_order(c.order), c.fault);
    }
}

// A scene's own steps are optional, but where they run they keep their
// places: restoring calls the group handlers, and the backdrop goes in
// between the plane's making and its attaching, both before the layout.
TEST(SceneRow, TheOrderCheckPlacesAScenesOwnSteps)
{
    // Inserts each step before its given step, in list order, so a later insert sees the steps
    // that earlier inserts placed.
    const auto with = [](std::vector<std::pair<SceneStep, SceneStep>> inserts) {
        std::vector<SceneStep> order = standard_scene_order();
        for (const auto& [step, before] : inserts) {
            order.insert(std::find(order.begin(), order.end(), before), step);
        }
        return order;
    };
    // Places backdrop and plane attach. With both before layout, as in backdrop(layout, layout),
    // the backdrop goes in first and plane attach lands between it and layout.
    const auto backdrop = [&](SceneStep backdrop_before, SceneStep attach_before) {
        return with({{SceneStep::backdrop, backdrop_before}, {SceneStep::plane_attach, attach_before}});
    };
    std::vector<SceneStep> handlers_last = standard_scene_order();
    handlers_last.push_back(SceneStep::group_handlers);
    // A valid backdrop order with group handlers and a second backdrop appended. Group handlers
    // after items would break a placement rule, yet the case expects the repeated backdrop to be
    // the fault named.
    std::vector<SceneStep> picture = backdrop(SceneStep::layout, SceneStep::layout);
    picture.push_back(SceneStep::group_handlers);
    picture.push_back(SceneStep::backdrop);

    const struct
    {
        std::vector<SceneStep> order;
        std::string fault;
    } cases[] = {
        {with({{SceneStep::group_handlers, SceneStep::items}}), ""},
        {backdrop(SceneStep::layout, SceneStep::layout), ""},
        {handlers_last, "group handlers must come before items"},
        {backdrop(SceneStep::plane, SceneStep::layout), "plane must come before backdrop"},
        {with({{SceneStep::plane_attach, SceneStep::layout}, {SceneStep::backdrop, SceneStep::layout}}),
         "backdrop must come before plane attach"},
        {backdrop(SceneStep::layout, SceneStep::plane_size), "plane attach must come before layout"},
        {with({{SceneStep::backdrop, SceneStep::layout}}), "plane attach is missing"},
        {with({{SceneStep::plane_attach, SceneStep::layout}}), "backdrop is missing"},
        {picture, "backdrop runs twice"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check_scene_order(c.order), c.fault);
    }
}

// A sound's form keeps the usual for every part a row leaves out, and each
// named part sets only its own fields.
TEST(SceneRow, ASoundFormSetsOnlyWhatItNames)
{
    // Pairs a built row with the seven values expected from it.
    struct Case
    {
        const char* name;
        SceneSoundRow row;
        std::vector<float> expected; // x, y, z, near, far, min pause, max pause
    };
    const std::vector<std::string> files = {"src/a.ogg"};
    // The "usual" case gives the defaults: 0, 0, 600 for position, 600 and 1500 for hearing
    // distances, and 10 to 30 for pauses. Each other case changes only the values its call names,
    // and steady sets both pauses to zero.
    const Case cases[] = {
        {"usual", SoundForm("host", files), {0, 0, 600, 600, 1500, 10, 30}},
        {"at", SoundForm("host", files).at(-5, 7), {-5, 7, 600, 600, 1500, 10, 30}},
        {"depth", SoundForm("host", files).depth(-400), {0, 0, -400, 600, 1500, 10, 30}},
        {"heard", SoundForm("host", files).heard(350, 4000), {0, 0, 600, 350, 4000, 10, 30}},
        {"pauses", SoundForm("host", files).pauses(20, 50), {0, 0, 600, 600, 1500, 20, 50}},
        {"steady", SoundForm("host", files).steady(), {0, 0, 600, 600, 1500, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row.m_host, "host");
        EXPECT_EQ(c.row.m_files, files);
        // Gathered in the same order as expected, so one comparison checks all seven values and
        // prints both lists on a mismatch.
        const std::vector<float> got = {c.row.m_x,         c.row.m_y,         c.row.m_z,        c.row.m_min_distance,
                                        c.row.m_max_distance, c.row.m_min_pause, c.row.m_max_pause};
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
} // namespace kq::ho_game

/*
 * Exercises how the hidden-object level picks its item layers: which layer names count as items
 * under the exclusion and inclusion fragments and the shadow mark, pick_items(-1) taking every
 * visible item, and a positive count drawing whole items at random with the shared crand
 * generator. Pieces of one item are grouped by item_name, and a hidden piece joins the pick only
 * with a visible sibling. Each test builds a fresh level from layers_named and reads the result
 * from m_layer_groups, rows() and each layer's hit margin and enabled state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/levels/ItemName.h"
#include "kq/CRandom.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

using kq::ho_game::item_name;
using kq::test_support::HOLevelGame;
using kq::test_support::ProbeHOLevel;
using kq::test_support::SceneLayer;
using Names = std::vector<std::string>;

namespace {

// Every picked layer name, group after group, in pick order.
Names picked(const ProbeHOLevel& level)
{
    Names names;
    for (const auto& group : level.m_layer_groups) {
        for (const auto& layer : group.m_layers) {
            names.push_back(layer->m_name);
        }
    }
    return names;
}

std::vector<SceneLayer> layers_named(const Names& names)
{
    // Lays the named layers out 50 pixels apart from x 40 on one row at y 100, each with the
    // default size.
    std::vector<SceneLayer> layers;
    int32_t x = 40;
    for (const std::string& name : names) {
        layers.push_back({name, x, 100});
        x += 50;
    }
    return layers;
}

} // namespace

TEST(HOLevelPick, ItemLayersAreThoseWithoutShadowMarkOrExcludedFragmentOrWithAnIncludedOne)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    // Fragments match case-sensitively anywhere in the name: "Number 3" and "key-t" are items
    // because "number" and " -t" do not occur in them; the shadow mark excludes with or without a
    // space before it.
    level->exclude_fragments = {" -t", "$", "number"};
    const struct {
        const char* name;
        bool item;
    } excluded[] = {
        {"cup", true},          {"x-shadow", false}, {"x -shadow", false}, {"key -t", false},
        {"coin$1", false},      {"number 3", false}, {"Number 3", true},   {"key-t", true},
    };
    for (const auto& c : excluded) {
        EXPECT_EQ(level->is_item_layer(c.name), c.item) << c.name;
    }
    // An inclusion list overrides the exclusions; the shadow mark still wins.
    level->include_fragments = {"!"};
    const struct {
        const char* name;
        bool item;
    } included[] = {{"vase!", true}, {"vase! -t", true}, {"cup", false}, {"vase! -shadow", false}};
    for (const auto& c : included) {
        EXPECT_EQ(level->is_item_layer(c.name), c.item) << c.name;
    }
}

TEST(HOLevelPick, AllTakesEveryVisibleItemLayerOnceWithAllItsPiecesAndWidensEveryLayer)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    level->build(layers_named({"key 1", "cup", "cup -shadow", "deco $", "key 2", "bell", "bell 2", "ghost"}), 1000,
                 600);
    level->layer("bell")->m_visible = false;
    level->layer("ghost")->m_visible = false;
    level->exclude_fragments = {"$"};
    // Before any pick every layer has the narrow margin -5.
    for (const auto& layer : level->m_scene_layers->items()) {
        EXPECT_EQ(layer->m_hit_margin, -5) << layer->m_name;
    }

    level->pick_items(-1);

    // Pieces follow the piece that was accepted; the hidden "bell" comes
    // with its visible sibling, the hidden "ghost" alone never.
    EXPECT_EQ(picked(*level), (Names{"key 1", "key 2", "cup", "bell 2", "bell"}));
    ASSERT_EQ(level->m_layer_groups.size(), 1u);
    EXPECT_EQ(level->m_layer_groups.front().m_name, "default");
    // Rows count pieces per item: two keys, one cup, two bells counting the hidden one.
    EXPECT_EQ(level->rows(), (Names{"key:2", "cup:1", "bell:2"}));
    for (const auto& layer : level->m_scene_layers->items()) {
        // Picking all widens every layer's margin to 5, items or not.
        EXPECT_EQ(layer->m_hit_margin, 5) << layer->m_name;
    }
    // The shadow is nobody's item and never clickable.
    EXPECT_FALSE(level->layer("cup -shadow")->m_enabled);
    EXPECT_TRUE(level->layer("cup")->m_enabled);
}

TEST(HOLevelPick, ACountTakesWholeItemsAtRandomOvershootingWithALastItemOfSeveralPieces)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const Names scene = {"vase 1", "cup", "vase 2", "lamp", "vase 3", "book", "bell", "bell 2", "ghost"};
    bool overshot = false;
    // Twelve seeds draw three layers' worth from five items: vase (three pieces), cup, lamp, book
    // and bell (two pieces, one hidden).
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const auto level = game.make_level();
        level->build(layers_named(scene), 1000, 600);
        level->layer("bell")->m_visible = false;
        level->layer("ghost")->m_visible = false;
        kq::csrand(seed);
        // The count is in layers: whole items are drawn until at least three layers are taken.
        level->pick_items(3);

        const Names names = picked(*level);
        std::map<std::string, int> pieces;
        for (const std::string& name : names) {
            ++pieces[item_name(name)];
        }
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        EXPECT_EQ(pieces.count("ghost"), 0u);
        // Whole items only: the vase with its three pieces, the bell with its hidden one.
        const std::map<std::string, int> whole = {{"vase", 3}, {"cup", 1}, {"lamp", 1}, {"book", 1}, {"bell", 2}};
        for (const auto& [item, count] : pieces) {
            EXPECT_EQ(count, whole.at(item)) << item;
        }
        EXPECT_GE(names.size(), 3u);
        // Only the last item may overshoot, by at most its other pieces.
        EXPECT_LE(names.size(), 5u);
        // The most is 5, two single items followed by the three-piece vase; at least one seed must
        // go past three.
        overshot = overshot || names.size() > 3u;
    }
    EXPECT_TRUE(overshot) << "no seed drew the three-piece vase last";
}

TEST(HOLevelPick, ACountAboveTheEligibleLayersOrWithNoneEndsWithWhatThereIs)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const struct {
        const char* what;
        Names scene;
        Names hidden;
        Names expected;
    } cases[] = {
        {"fewer than asked", {"cup", "deco $", "key 1", "key 2", "ghost"}, {"ghost"}, {"cup", "key 1", "key 2"}},
        {"only excluded and hidden", {"deco $", "ghost", "x -shadow"}, {"ghost"}, {}},
        {"no layers", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto level = game.make_level();
        level->build(layers_named(c.scene), 1000, 600);
        level->exclude_fragments = {"$"};
        for (const std::string& name : c.hidden) {
            level->layer(name)->m_visible = false;
        }
        // A fixed seed keeps each case's draw the same.
        kq::csrand(7);
        // 40 is more than any case holds, so every eligible layer is taken (visible, not excluded
        // by "$", not a shadow); with none, the groups stay empty.
        level->pick_items(40);
        Names names = picked(*level);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
        // Drawn with a count, the layers keep their narrow hit rectangles.
        for (const auto& layer : level->m_scene_layers->items()) {
            // Only unpicked layers are checked: a count does not widen the margins as
            // pick_items(-1) does.
            if (std::find(names.begin(), names.end(), layer->m_name) == names.end()) {
                EXPECT_EQ(layer->m_hit_margin, -5) << layer->m_name;
            }
        }
    }
}

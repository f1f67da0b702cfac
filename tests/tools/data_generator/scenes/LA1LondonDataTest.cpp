/*
 * Checks five written scenes. Each scene must pass scene_content_errors, have its expected size
 * and have at least a minimum number of item layers. Items are found by ruling out layers whose
 * names hold certain fragments. Picture scenes must carry their mark layers, and "particle_"
 * layers must not overlap any item. Further tests break the last groups of London and LA1 and
 * expect the exact refusal. A last test asks expect_dictionary_entries for every item and group
 * key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DictionaryEntries.h"
#include "scenes/LA1LondonData.h"
#include "scenes/SceneContent.h"

namespace {

using namespace kq::data_generator;

// A plain substring test.
bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Holds a scene with its expected width and height and the least number of item layers it must
// have. An items value of 25 also marks the scene as a picture scene at the marks check below.
struct WrittenScene
{
    const char* name;
    const SceneContent& scene;
    int32_t width;
    int32_t height;
    size_t items;
};

const std::vector<WrittenScene>& written_scenes()
{
    static const std::vector<WrittenScene> all = {
        {"la_1", la1_content(), 1650, 720, 45},
        {"london_x2", london_content(), 1600, 700, 45},
        {"level_add1", la_picture_content(), 1200, 700, 25},
        {"level_add2_done", colombia_picture_content(), 760, 600, 25},
        {"level_add3", london_picture_content(), 1100, 768, 25},
    };
    return all;
}

// Each scene can be played at its size with its items; the pictures carry
// their "!" and "paper circle" layers; LA1's sparkles, which keep their
// input, cover no item.
TEST(LA1LondonData, EveryScenePlaysAndTheSparklesStandClearOfTheItems)
{
    // A layer counts as an item unless its name holds one of these fragments, so a "particle_"
    // sparkle is never an item.
    const std::vector<std::string> not_items = {" -t", " -s", "$", "@", "#", "!", "paper circle", "brush",
                                                "paper_round", "paper scroll", "post_effect", "particle_"};
    for (const WrittenScene& d : written_scenes()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(scene_content_errors(d.scene), std::vector<std::string>{});
        EXPECT_EQ(d.scene.m_width, d.width);
        EXPECT_EQ(d.scene.m_height, d.height);
        std::vector<LayoutLayer> items;
        std::vector<LayoutLayer> sparkles;
        size_t marks = 0;
        for (const LayoutLayer& layer : scene_layers(d.scene)) {
            bool item = true;
            for (const std::string& fragment : not_items) {
                item = item && !holds(layer.m_name, fragment);
            }
            if (item) {
                items.push_back(layer);
            }
            if (holds(layer.m_name, "particle_")) {
                sparkles.push_back(layer);
            }
            // Counts layers whose names hold "!" or "paper circle".
            marks += holds(layer.m_name, "!") || holds(layer.m_name, "paper circle") ? 1 : 0;
        }
        EXPECT_GE(items.size(), d.items);
        // Marks must be present exactly in the scenes expecting 25 items. The three pictures must
        // carry them, and la_1 and london_x2 must have none.
        EXPECT_EQ(marks != 0, d.items == 25);
        for (const LayoutLayer& sparkle : sparkles) {
            for (const LayoutLayer& item : items) {
                // Uses the same strict overlap as elsewhere, so a sparkle touching an item only
                // along an edge passes.
                const bool overlap =
                    sparkle.m_x < item.m_x + item.m_width && item.m_x < sparkle.m_x + sparkle.m_width &&
                    sparkle.m_y < item.m_y + item.m_height && item.m_y < sparkle.m_y + sparkle.m_height;
                EXPECT_FALSE(overlap) << sparkle.m_name << " covers " << item.m_name;
            }
        }
    }
}

// The round paper and the scrolls are asked for after the items: a layout
// without them, or with one no click can find, is refused.
TEST(LA1LondonData, TheLastGroupsNeedLayersThatCanBeFound)
{
    // Removes every "paper scroll" layer. The next step also drops "paper scroll 1" from the
    // expected layers, so that the group fragment error is the only one left for the exact
    // comparison.
    SceneContent london = london_content();
    std::vector<SceneLayer> kept;
    for (const SceneLayer& layer : london.m_layers) {
        if (!holds(layer.m_name, "paper scroll")) {
            kept.push_back(layer);
        }
    }
    london.m_layers = kept;
    auto& expected = london.m_expected_layers;
    // Uses the erase-remove idiom, which drops every copy of the name from the list.
    expected.erase(std::remove(expected.begin(), expected.end(), "paper scroll 1"), expected.end());
    EXPECT_EQ(scene_content_errors(london),
              std::vector<std::string>{"no layer holds the group fragment \"paper scroll\""});

    SceneContent la1 = la1_content();
    for (SceneLayer& layer : la1.m_layers) {
        if (layer.m_name == "paper_round 3") {
            // Turning input off keeps the layer in the scene but makes it unclickable. The
            // expected error names both the layer and its group.
            layer.m_input = false;
        }
    }
    EXPECT_EQ(scene_content_errors(la1),
              std::vector<std::string>{"the layer \"paper_round 3\" of the group \"paper_round\" takes no click"});
}

// Every item and group has its three count forms in the dictionary.
TEST(LA1LondonData, EveryItemAndGroupIsInTheDictionary)
{
    std::wstring text;
    append_la1_london_dictionary(text);
    // The groups and marks have no SceneItem of their own, so their keys are listed here by hand.
    std::vector<std::string> keys = {"paper_round", "paper scroll", "!stamp", "paper circle"};
    for (const WrittenScene& d : written_scenes()) {
        for (const SceneItem& item : d.scene.m_items) {
            keys.push_back(item.m_name);
        }
    }
    kq::test_support::expect_dictionary_entries(text, keys);
}

} // namespace

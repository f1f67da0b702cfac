#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DictionaryEntries.h"
#include "ResourceData.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "scenes/ColombiaCoastData.h"
#include "scenes/SceneContent.h"

namespace {

using namespace kq::data_generator;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct Described
{
    const char* name;
    const SceneContent& scene;
    // Fragments that make a layer no item.
    std::vector<std::string> not_items;
};

const std::vector<Described>& described()
{
    static const std::vector<Described> all = {
        {"fire",
         colombia_fire_content(),
         {" -t", " -s", "$", "@", "#", "post_effect", "particle_", "ticket -", "eye_cover", "smoke", "key"}},
        {"manuscript",
         colombia_manuscript_content(),
         {" -t", " -s", "$", "@", "#", "!", "post_effect", "manuscript", "particle_", "ticket -"}},
        {"birds", colombia_birds_content(), {"$", "@", "particle_"}},
        {"coast",
         coast_content(),
         {" -t", " -s", "$", "@", "#", "!", "knight", "post_effect", "particle_", "ticket -"}},
    };
    return all;
}

// Each scene can be played: no description error, a plane of 1,700 x 700,
// 45 or more item layers, and the layers that take clicks but are never
// items ("eye_cover", "knight ...", "!...") clear of every item.
TEST(ColombiaCoastData, EveryScenePlaysAndItsClickableNonItemsStandClearOfTheItems)
{
    for (const Described& d : described()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(scene_content_errors(d.scene), std::vector<std::string>{});
        EXPECT_EQ(d.scene.m_width, 1700);
        EXPECT_EQ(d.scene.m_height, 700);
        const std::vector<LayoutLayer> layers = scene_layers(d.scene);
        std::vector<const LayoutLayer*> items;
        std::vector<const LayoutLayer*> blockers;
        for (const LayoutLayer& layer : layers) {
            const std::string& name = layer.m_name;
            bool item = !contains(name, "-shadow") && !contains(name, "backdrop");
            for (const std::string& fragment : d.not_items) {
                item = item && !contains(name, fragment);
            }
            if (std::string(d.name) == "birds") {
                item = item && (contains(name, "bird") || contains(name, "flower"));
            }
            if (item) {
                items.push_back(&layer);
            }
            if (name == "eye_cover" || contains(name, "knight") || name.rfind("!", 0) == 0) {
                blockers.push_back(&layer);
            }
        }
        EXPECT_GE(items.size(), 45u);
        for (const LayoutLayer* blocker : blockers) {
            for (const LayoutLayer* item : items) {
                const bool overlap = blocker->m_x < item->m_x + item->m_width &&
                                     item->m_x < blocker->m_x + blocker->m_width &&
                                     blocker->m_y < item->m_y + item->m_height &&
                                     item->m_y < blocker->m_y + blocker->m_height;
                EXPECT_FALSE(overlap) << blocker->m_name << " covers " << item->m_name;
            }
        }
    }
}

// What the checks refuse in these scenes: a ticket whose name holds a
// second key ("net" is in "cabinet"), a looping animation posing a layer a
// scripted one moves.
TEST(ColombiaCoastData, TheChecksRefuseASecondKeyAndALoopOverAScriptedLayer)
{
    SceneContent coast = coast_content();
    coast.m_items.push_back({"cabinet", 1, "cabinets", false});
    coast.m_layers.push_back(ticket_layer("3", {}, "cabinet"));
    coast.m_ticket_keys.push_back("cabinet");
    const std::vector<std::string> coast_errors = scene_content_errors(coast);
    ASSERT_FALSE(coast_errors.empty());
    EXPECT_TRUE(contains(coast_errors.front(), "\"net\"")) << coast_errors.front();

    SceneContent fire = colombia_fire_content();
    for (SceneAnimation& animation : fire.m_animations) {
        if (animation.m_name == "level4_monkey_particles") {
            animation.m_tracks.push_back({"key", "", {{0.0f}, {1.0f, 4.0f, 0.0f}}});
        }
    }
    const std::vector<std::string> fire_errors = scene_content_errors(fire);
    ASSERT_EQ(fire_errors.size(), 1u);
    EXPECT_TRUE(contains(fire_errors.front(), "\"key\"")) << fire_errors.front();
}

// The two forest scenes share the level key "ho_level_5"; only one writes
// its size, and that is the larger scene.
TEST(ColombiaCoastData, TheSharedLevelKeyIsSizedByTheLargerScene)
{
    SceneContent river = colombia_manuscript_content();
    SceneContent birds = colombia_birds_content();
    ASSERT_NE(river.m_segment.empty(), birds.m_segment.empty());
    const std::string sizing = river.m_segment.empty() ? "birds" : "river";
    EXPECT_EQ(river.m_segment + birds.m_segment, "ho_level_5");
    river.m_segment = "river";
    birds.m_segment = "birds";
    DataSet data;
    add_scene_content(data, river);
    add_scene_content(data, birds);
    const auto size_of = [&](const std::string& segment) {
        kq::resource_manager::SegmentSizeResource size(segment);
        std::istringstream in(data.entry(main_archive, "en_rd/segments/" + segment));
        size.load(in);
        return size.m_size;
    };
    EXPECT_EQ(size_of(sizing), std::max(size_of("river"), size_of("birds"))) << sizing;
}

// Every item, and every tool a ticket hangs on, has its three count forms.
TEST(ColombiaCoastData, EveryItemAndToolIsInTheDictionary)
{
    std::wstring text;
    append_colombia_coast_dictionary(text);
    std::vector<std::string> keys = {"wood", "loupe", "bottle", "aircraft"};
    for (const Described& d : described()) {
        for (const SceneItem& item : d.scene.m_items) {
            keys.push_back(item.m_name);
        }
    }
    kq::test_support::expect_dictionary_entries(text, keys);
    // Each key once, though both forest scenes name the cat.
    EXPECT_EQ(text.find(L"-cat-\r\n"), text.rfind(L"-cat-\r\n"));
}

} // namespace

/*
 * Exercises the scene writer end to end on small_scene. add_scene_content fills a DataSet, and the
 * tests read the layout, animations and segment size back through the game's loaders. They check
 * layer names, textures, masks and placement, animation markers and key offsets, and sound
 * entries. They also check that each broken description is reported by scene_content_errors and
 * makes add_scene_content throw. The last tests cover the dictionary append and two options:
 * textures named after layers, and leaving the ticket animation out of the segment size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataSet.h"
#include "ResourceData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "scenes/SceneContent.h"

namespace {

using namespace kq::data_generator;

// A small scene with every kind of description: items in pieces and with
// shadows, placed and cell layers, a decoration, chained tickets, a looping
// animation with a clone and a scripted one with markers, music and an effect.
SceneContent small_scene()
{
    // Every test starts from a fresh copy of this scene, so changes made in one case never reach
    // another.
    SceneContent scene;
    scene.m_layout = "test_scene";
    scene.m_texture_prefix = "test_scene";
    scene.m_segment = "test_scene";
    scene.m_width = 1200;
    scene.m_height = 500;
    scene.m_title = L"Test scene";
    // The hammer, the only item with a fourth field set to true, is the item the layout test finds
    // a shadow for. The clock's count of 3 yields "clock 1" to "clock 3". The walkie-talkie's
    // empty plural still gives "walkie-talkies" in the dictionary.
    scene.m_items = {{"hammer", 1, "hammers", true}, {"clock", 3, "clocks"}, {"walkie-talkie", 1, ""}};
    // Adds twenty items, "thing a" to "thing t", all named under the group fragment "thing" set at
    // the end.
    for (int i = 0; i < 20; ++i) {
        scene.m_items.push_back({"thing " + std::string(1, char('a' + i)), 1, "things"});
    }
    // The layer sits at x 500, y 40 and is 40 wide and 300 tall. With the 120-pixel sweep its way
    // reaches y 460, which is the box the layout test keeps clear.
    SceneLayer chain_layer = placed_layer("$chain -c", 500, 40, 40, 300, L"chain");
    // Its animation takes it 120 pixels down.
    chain_layer.m_sweep_dy = 120;
    scene.m_layers = {
        chain_layer,
        cell_layer("lever -t", L"lever"),
        cell_layer("box -t", L"box"),
        plain_scene_layer("particle_dust", 100, 100, 10, 10, {255, 240, 200, 200}),
        ticket_layer("1", {}, "lever -t"),
        ticket_layer("2", {"1"}, "box -t"),
    };
    SceneAnimation ambient;
    ambient.m_name = "test_scene_particles";
    ambient.m_looping = true;
    // Keys read as time, then x and y offsets, and a key with only a time stays at offset zero.
    // "particle_dust$1" is a clone track beside the dust track.
    ambient.m_tracks = {{"particle_dust", "", {{0.0f}, {2.0f, 50.0f, 10.0f}, {4.0f}}},
                        {"particle_dust$1", "", {{0.0f, 30.0f}, {4.0f, 90.0f}}}};
    SceneAnimation chain;
    chain.m_name = "test_scene_chain";
    // The track is named "chain" but poses the layer "$chain -c". It moves 60 pixels down by time
    // 1 and 120 pixels down by time 3.
    chain.m_tracks = {{"chain", "$chain -c", {{0.0f}, {1.0f, 0.0f, 60.0f}, {3.0f, 0.0f, 120.0f}}}};
    chain.m_markers = {{"pulled", 1.0f}};
    scene.m_animations = {ambient, chain};
    // The lever sound is the entry the sounds test writes beforehand, to show that an existing
    // archive entry is kept.
    scene.m_sounds = {{"test_scene_0.ogg", 0.5, 196.0, true, 2}, {"test_lever.wav", 0.2, 660.0}};
    scene.m_words = {{"lever", "lever", "levers"}};
    scene.m_ticket_keys = {"lever", "box"};
    // These lists name what the writer must find in the written data. The error cases break them
    // one by one.
    scene.m_expected_layers = {"$chain -c", "clock 3"};
    scene.m_expected_markers = {{"test_scene_chain", {"default", "pulled", "default_end"}}};
    scene.m_expected_tracks = {{"test_scene_chain", "chain"}};
    scene.m_group_fragments = {"thing"};
    return scene;
}

// Reads a written layout back from the main archive through the game's own LevelDesc loader.
kq::base_game::LevelDesc load_layout(const DataSet& data, const std::string& name)
{
    kq::base_game::LevelDesc layout;
    std::istringstream in(data.entry(main_archive, "en_rd/level_descs/" + name));
    layout.load(in);
    return layout;
}

// Animations are stored as data files rather than archive entries and are read in binary mode.
kq::base_game::Animation load_animation(const DataSet& data, const std::string& name)
{
    kq::base_game::Animation animation;
    std::istringstream in(data.file("data/animations/" + name), std::ios::binary);
    animation.load(in);
    return animation;
}

// Strict comparisons, so items that only share an edge do not overlap.
bool overlap(const kq::base_game::LevelDescItem& a, const kq::base_game::LevelDescItem& b)
{
    return a.m_bounds.min.x < b.m_bounds.max.x && b.m_bounds.min.x < a.m_bounds.max.x &&
           a.m_bounds.min.y < b.m_bounds.max.y && b.m_bounds.min.y < a.m_bounds.max.y;
}

} // namespace

TEST(SceneContent, WritesAReadableLayoutWhosePicturesNeverOverlap)
{
    DataSet data;
    add_scene_content(data, small_scene());
    const kq::base_game::LevelDesc layout = load_layout(data, "test_scene");
    EXPECT_EQ(layout.m_original_width, 1200);
    EXPECT_EQ(layout.m_original_height, 500);

    std::map<std::string, const kq::base_game::LevelDescItem*> by_name;
    for (const auto& item : layout.m_items) {
        // emplace returns false for a name already in the map, so any duplicate layer name fails
        // here.
        EXPECT_TRUE(by_name.emplace(item.m_name, &item).second) << item.m_name;
        // Every layer's picture is in the archive.
        EXPECT_NO_THROW(data.entry(main_archive, "en_rd/textures/" + item.m_texture_resource.m_name)) << item.m_name;
    }
    // The backdrop is the first item, so it is drawn beneath every other layer.
    ASSERT_EQ(layout.m_items.front().m_name, "backdrop @");
    for (const char* name : {"hammer", "hammer -shadow", "clock 1", "clock 2", "clock 3", "walkie-talkie", "thing t",
                             "$chain -c", "lever -t", "box -t", "particle_dust", "ticket -1 [lever -t]",
                             "ticket -2 -1 [box -t]"}) {
        EXPECT_EQ(by_name.count(name), 1u) << name;
    }
    // A counted item has only numbered layers, and only the hammer gets a shadow.
    EXPECT_EQ(by_name.count("clock"), 0u);
    EXPECT_EQ(by_name.count("clock 2 -shadow"), 0u);

    // Pictures that take clicks: inside the plane, masked, and apart from
    // each other; the shadow sits under its own item only.
    std::vector<const kq::base_game::LevelDescItem*> clickable;
    for (const auto& item : layout.m_items) {
        const std::string& name = item.m_name;
        // A mask name marks a layer that takes clicks. Every layer except the backdrop, the dust
        // and shadows must have one.
        const bool masked = !item.m_mask_resource.m_name.empty();
        const bool decoration =
            name == "backdrop @" || name == "particle_dust" || name.find("-shadow") != std::string::npos;
        EXPECT_EQ(masked, !decoration) << name;
        // Tickets are masked but skipped here, because they are meant to lie over their hosts.
        if (!masked || name.find("ticket -") == 0) {
            continue;
        }
        EXPECT_GE(item.m_bounds.min.x, 0) << name;
        EXPECT_GE(item.m_bounds.min.y, 0) << name;
        EXPECT_LE(item.m_bounds.max.x, 1200) << name;
        EXPECT_LE(item.m_bounds.max.y, 500) << name;
        // Each clickable item is compared with the ones kept before it, so every pair is tested
        // once.
        for (const auto* other : clickable) {
            EXPECT_FALSE(overlap(item, *other)) << name << " and " << other->m_name;
        }
        clickable.push_back(&item);
        EXPECT_NO_THROW(data.entry(main_archive, "en_rd/textures/" + item.m_mask_resource.m_name)) << name;
    }
    // The chain's way down stays clear.
    kq::base_game::LevelDescItem way;
    way.m_bounds = {{500, 40}, {540, 460}};
    for (const auto* item : clickable) {
        // The chain is exempt from its own way. Every other clickable item must stay out of x 500
        // to 540 and y 40 to 460.
        EXPECT_TRUE(item->m_name == "$chain -c" || !overlap(*item, way)) << item->m_name;
    }
    const auto& hammer = *by_name["hammer"];
    const auto& shadow = *by_name["hammer -shadow"];
    // The shadow is offset by 5 pixels right and 5 down from its item.
    EXPECT_EQ(shadow.m_bounds.min.x, hammer.m_bounds.min.x + 5);
    EXPECT_EQ(shadow.m_bounds.min.y, hammer.m_bounds.min.y + 5);
    // A ticket lies over its host, where the level makes it the host's child.
    EXPECT_TRUE(overlap(*by_name["ticket -1 [lever -t]"], *by_name["lever -t"]));
    EXPECT_TRUE(overlap(*by_name["ticket -2 -1 [box -t]"], *by_name["box -t"]));
    // Drawn order: shadows under their items, decoration above them.
    const auto index = [&](const std::string& name) {
        return std::find_if(layout.m_items.begin(), layout.m_items.end(),
                            [&](const auto& item) { return item.m_name == name; }) -
               layout.m_items.begin();
    };
    EXPECT_LT(index("hammer -shadow"), index("hammer"));
    EXPECT_LT(index("thing t"), index("particle_dust"));
}

TEST(SceneContent, WritesAnimationsSoundsAndTheSegmentSize)
{
    DataSet data;
    // A tune some other content wrote first is kept as it is.
    data.add_archive_entry(main_archive, "sounds/test_lever.wav", "shared");
    add_scene_content(data, small_scene());
    EXPECT_EQ(data.entry(main_archive, "sounds/test_lever.wav"), "shared");
    // "OggS" is the four-byte signature an Ogg file starts with, so the tune was written as a real
    // Ogg stream.
    EXPECT_EQ(data.entry(main_archive, "sounds/test_scene_0.ogg").compare(0, 4, "OggS"), 0);

    const kq::base_game::Animation chain = load_animation(data, "test_scene_chain");
    EXPECT_FLOAT_EQ(chain.marker_time("default"), 0.0f);
    EXPECT_FLOAT_EQ(chain.marker_time("pulled"), 1.0f);
    // "default_end" is the end when the description names none.
    EXPECT_FLOAT_EQ(chain.marker_time("default_end"), 3.0f);
    ASSERT_TRUE(chain.find_track("chain"));
    const kq::base_game::Animation ambient = load_animation(data, "test_scene_particles");
    EXPECT_TRUE(ambient.find_track("particle_dust"));
    EXPECT_TRUE(ambient.find_track("particle_dust$1"));

    // Keys are offsets from the layer's place: the chain starts where its layer stands.
    const kq::base_game::LevelDesc layout = load_layout(data, "test_scene");
    const auto layer = std::find_if(layout.m_items.begin(), layout.m_items.end(),
                                    [](const auto& item) { return item.m_name == "$chain -c"; });
    ASSERT_NE(layer, layout.m_items.end());
    // The pose starts as the identity matrix. After value_at, e41 and e42 hold the x and y
    // translation, as the expected 500 and 40 show.
    kq::base_game::HierarchyAnimationTrack::Matrix pose(1.0f);
    chain.find_track("chain")->m_transformation.value_at(pose, 0.0f);
    EXPECT_FLOAT_EQ(pose.e41, 500.0f);
    EXPECT_FLOAT_EQ(pose.e42, 40.0f);
    chain.find_track("chain")->m_transformation.value_at(pose, 3.0f);
    // At time 3 the offset is 120, so y is the layer's 40 plus 120, giving 160.
    EXPECT_FLOAT_EQ(pose.e42, 160.0f);

    kq::resource_manager::SegmentSizeResource size("test_scene");
    std::istringstream in(data.entry(main_archive, "en_rd/segments/test_scene"));
    size.load(in);
    // The segment size must cover more than the layout entry alone.
    EXPECT_GT(size.m_size, data.entry_size(main_archive, "en_rd/level_descs/test_scene"));
}

TEST(SceneContent, RefusesADescriptionThatCouldNotBePlayed)
{
    const struct {
        const char* what;
        std::function<void(SceneContent&)> change;
        const char* error;
    } cases[] = {
        {"a ticket without its host", [](SceneContent& s) { s.m_layers.push_back(ticket_layer("3", {}, "crate")); },
         "stands by the missing layer \"crate\""},
        {"a ticket depending on none",
         [](SceneContent& s) { s.m_layers.push_back(ticket_layer("3", {"9"}, "hammer")); },
         "depends on the missing ticket \"9\""},
        {"two keys in one ticket", [](SceneContent& s) { s.m_ticket_keys.push_back("-1"); },
         "holds the keys \"box\" and \"-1\""},
        {"a key in no ticket", [](SceneContent& s) { s.m_ticket_keys.push_back("chest"); },
         "no ticket's name holds the key \"chest\""},
        {"a layer named twice", [](SceneContent& s) { s.m_layers.push_back(cell_layer("hammer")); },
         "the layer \"hammer\" is named twice"},
        {"a missing expected layer", [](SceneContent& s) { s.m_expected_layers.push_back("clock 4"); },
         "the layer \"clock 4\" is missing"},
        {"a missing track", [](SceneContent& s) { s.m_expected_tracks.push_back({"test_scene_chain", "girya"}); },
         "has no track \"girya\""},
        {"a missing marker", [](SceneContent& s) { s.m_expected_markers[0].m_markers.push_back("dropped"); },
         "has no marker \"dropped\""},
        {"markers out of order",
         [](SceneContent& s) { s.m_expected_markers[0].m_markers = {"pulled", "default"}; },
         "the marker \"default\" of \"test_scene_chain\" does not come after"},
        {"a track posing no layer", [](SceneContent& s) { s.m_animations[1].m_tracks[0].m_layer = "rope"; },
         "poses the missing layer \"rope\""},
        {"a looping track named apart from its layer",
         [](SceneContent& s) { s.m_animations[0].m_tracks[0].m_layer = "lever -t"; },
         "its track \"particle_dust\" poses \"lever -t\""},
        {"a layer posed by the looping and a scripted animation",
         [](SceneContent& s) { s.m_animations[1].m_tracks.push_back({"dust", "particle_dust", {{0.0f}}}); },
         "\"particle_dust\" is posed by the looping \"test_scene_particles\" and by the scripted \"test_scene_chain\""},
        {"a \"$\" layer posed by the looping and a scripted animation",
         [](SceneContent& s) { s.m_animations[0].m_tracks.push_back({"$chain -c", "", {{0.0f}}}); },
         "\"$chain -c\" is posed by the looping \"test_scene_particles\" and by the scripted"},
        {"a group fragment naming no layer", [](SceneContent& s) { s.m_group_fragments.push_back("scroll"); },
         "no layer holds the group fragment \"scroll\""},
        {"a group layer without a picture",
         [](SceneContent& s) { s.m_layers.push_back(plain_scene_layer("thing dust", 300, 100, 10, 10, {9, 9, 9})); },
         "the layer \"thing dust\" of the group \"thing\" takes no click"},
        {"a group layer hidden by its first pose",
         [](SceneContent& s) { s.m_animations[1].m_tracks.push_back({"thing b", "", {{0.0f, 0.0f, 0.0f, 0.0f}}}); },
         "the layer \"thing b\" of the group \"thing\" starts hidden"},
        {"more pictures than cells",
         [](SceneContent& s) { s.m_items.push_back({"crowd", 60, "crowds"}); }, "no free cell is left for"},
    };
    // The unchanged scene has no errors, so each error below comes from its case's change.
    EXPECT_EQ(scene_content_errors(small_scene()), std::vector<std::string>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneContent scene = small_scene();
        c.change(scene);
        const std::vector<std::string> errors = scene_content_errors(scene);
        // A case passes if any error holds its fragment. On failure the first error is shown.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
            << (errors.empty() ? std::string("no error") : errors.front());
        DataSet data;
        // Writing the broken scene must throw a runtime_error that names the layout "test_scene"
        // in quotes.
        try {
            add_scene_content(data, scene);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"test_scene\""), std::string::npos) << e.what();
        }
    }
}

TEST(SceneContent, DictionaryAddsEachKeyOnce)
{
    SceneContent scene = small_scene();
    // The text already has the hammer, in the "<hammer>" form only, and the clock in the dashed
    // form. The append must add neither and must leave the existing text untouched at the start.
    std::wstring text = L"<hammer>\r\nhammer\r\nhammers\r\n-clock-\r\nclock\r\nclocks\r\nclocks\r\n";
    const std::wstring before = text;
    append_scene_dictionary(text, scene);
    ASSERT_EQ(text.compare(0, before.size(), before), 0);
    const std::wstring added = text.substr(before.size());
    EXPECT_EQ(added.find(L"hammer"), std::wstring::npos);
    EXPECT_EQ(added.find(L"-clock-"), std::wstring::npos);
    // The walkie-talkie's empty plural is filled with "walkie-talkies", written twice like the
    // other plural forms.
    EXPECT_NE(added.find(L"-walkie-talkie-\r\nwalkie-talkie\r\nwalkie-talkies\r\nwalkie-talkies\r\n"),
              std::wstring::npos);
    // The lever comes from m_words rather than m_items.
    EXPECT_NE(added.find(L"-lever-\r\nlever\r\nlevers\r\nlevers\r\n"), std::wstring::npos);
    // A second scene naming the same things adds nothing.
    const std::wstring once = text;
    append_scene_dictionary(text, scene);
    EXPECT_EQ(text, once);
}

TEST(SceneContent, CanNameTexturesAfterTheirLayersAndLoopWithoutAnEnd)
{
    SceneContent scene = small_scene();
    // Renaming the backdrop changes the first layout item, and no "backdrop @" item is written.
    scene.m_backdrop = "hall @";
    scene.m_layer_named_textures = true;
    scene.m_animations[0].m_end_marker = false;
    DataSet data;
    add_scene_content(data, scene);

    const kq::base_game::LevelDesc layout = load_layout(data, "test_scene");
    std::map<std::string, std::string> textures;
    for (const auto& item : layout.m_items) {
        textures[item.m_name] = item.m_texture_resource.m_name;
    }
    EXPECT_EQ(layout.m_items.front().m_name, "hall @");
    EXPECT_EQ(textures.count("backdrop @"), 0u);
    // With layer-named textures, each texture is the prefix, an underscore and the layer name with
    // spaces turned into underscores, plus ".png": "clock 2" becomes "test_scene_clock_2.png".
    const std::map<std::string, std::string> expected = {{"hall @", "test_scene_hall_@.png"},
                                                          {"$chain -c", "test_scene_$chain_-c.png"},
                                                          {"hammer -shadow", "test_scene_hammer_-shadow.png"},
                                                          {"clock 2", "test_scene_clock_2.png"}};
    for (const auto& [layer, texture] : expected) {
        EXPECT_EQ(textures[layer], texture) << layer;
        EXPECT_NO_THROW(data.entry(main_archive, "en_rd/textures/" + texture)) << texture;
    }
    // m_end_marker false drops "default_end" only from the looping animation. The scripted chain
    // still gets it.
    EXPECT_FALSE(load_animation(data, "test_scene_particles").has_marker("default_end"));
    EXPECT_TRUE(load_animation(data, "test_scene_chain").has_marker("default_end"));
}

TEST(SceneContent, TheSegmentSizeCanLeaveTheTicketAnimationOut)
{
    // Writes the scene into a fresh DataSet, optionally holding a ticket animation first, and
    // returns the segment size read back.
    const auto segment = [](const SceneContent& scene, bool ticket_animation) {
        DataSet data;
        if (ticket_animation) {
            // The ticket animation is exactly 1000 bytes, so its share of the size is easy to see.
            data.add_file("data/animations/ticket", std::string(1000, 't'));
        }
        add_scene_content(data, scene);
        kq::resource_manager::SegmentSizeResource size("test_scene");
        std::istringstream in(data.entry(main_archive, "en_rd/segments/test_scene"));
        size.load(in);
        return int64_t(size.m_size);
    };
    SceneContent scene = small_scene();
    // With tickets counted, the 1000-byte ticket animation adds exactly its size, once.
    EXPECT_EQ(segment(scene, true) - segment(scene, false), 1000);
    scene.m_segment_counts_tickets = false;
    // With m_segment_counts_tickets false, the ticket animation no longer changes the size.
    EXPECT_EQ(segment(scene, true), segment(scene, false));
}

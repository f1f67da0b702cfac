/*
 * Tests saving a photo level to a Parameter tree and building it again from that tree. The tree
 * holds the "is_photos_done" node, each photo's groups with their pieces and places, the listed
 * and found objects, and the hinted index. The helpers render trees and groups as text, rebuild
 * levels under another random seed so any match must come from the saved state, and finish a
 * loaded level to prove it can still complete. The cases cover loose, part-merged and listed
 * levels, damaged trees, a tree without the photos' node, and a save taken while completion was
 * pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "PhotoLayouts.h"
#include "PhotosSupport.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/Parameter.h"

using namespace kq::test_support;
using kq::base_game::Parameter;
using kq::user_interface::BaseControl;

namespace {

using State = std::shared_ptr<Parameter>;

// The tree without the hint's recharge, which a reload sets a hair short.
std::string state_text(const Parameter& root)
{
    // The copy shares the root's children and skips only a base_hint child directly under the
    // root; deeper nodes are left as they are.
    Parameter copy(root.m_name, root.m_value);
    for (const auto& child : root.m_parameters) {
        if (child->m_name != "base_hint") {
            copy.m_parameters.push_back(child);
        }
    }
    return tree_text(copy);
}

std::shared_ptr<Parameter> node(const State& root, std::initializer_list<const char*> path)
{
    // Once any name along the path is missing the walk stays null, so a missing node returns null
    // rather than failing partway.
    std::shared_ptr<Parameter> at = root;
    for (const char* name : path) {
        at = at ? at->find_child(name) : nullptr;
    }
    return at;
}

// A deep copy, to damage without touching the original.
State copy_of(const Parameter& node)
{
    // Every child is copied in turn, so editing the copy at any depth leaves the original tree
    // untouched.
    auto copy = std::make_shared<Parameter>(node.m_name, node.m_value);
    for (const auto& child : node.m_parameters) {
        copy->m_parameters.push_back(copy_of(*child));
    }
    return copy;
}

std::shared_ptr<Parameter> add(const std::shared_ptr<Parameter>& parent, const std::string& name,
                               const std::string& value)
{
    // Returns the new child so calls can nest: add(add(list, "photo", p), "name", n) builds a
    // photo node holding its name.
    auto child = std::make_shared<Parameter>(name, value);
    parent->m_parameters.push_back(child);
    return child;
}

// Groups with their pieces and places, photo by photo.
std::string groups_text(const ProbePhotosLevel& level)
{
    std::string text;
    for (const auto& entry : level.m_table->m_groups) {
        for (const auto& group : entry.second) {
            // Places are cut to whole numbers, while the scale e11 is written in full.
            text += entry.first + "/" + group->m_name + " @" + std::to_string(int(group->local_transform().e41)) +
                    "," + std::to_string(int(group->local_transform().e42)) + " e11 " +
                    std::to_string(group->local_transform().e11) + ":";
            // The form of whole photos keeps no order of their pieces.
            std::vector<std::string> ids;
            for (const auto& piece : group->m_pieces) {
                ids.push_back(piece->m_id);
            }
            std::sort(ids.begin(), ids.end());
            for (const std::string& id : ids) {
                text += " " + id;
            }
            text += "\n";
        }
    }
    return text;
}

std::vector<std::string> listed(const ProbePhotosLevel& level)
{
    // Keeps the in-play order, unlike rows, which are compared after sorting.
    std::vector<std::string> names;
    for (const auto& entry : level.m_items_in_play) {
        names.push_back(entry.first + "/" + entry.second->m_name);
    }
    return names;
}

std::shared_ptr<ProbePhotosLevel> listed_level(PhotosGame& game)
{
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, two_photos());
    game.push(level);
    level->assemble("pl_photo_0");
    level->assemble("pl_photo_1");
    // Two seconds let the listing finish after the second photo is assembled.
    game.m_game.run_for(2.0);
    return level;
}

// Saved, built afresh from it (another scatter), saved again: the same.
std::shared_ptr<ProbePhotosLevel> round_trip(PhotosGame& game, ProbePhotosLevel& level)
{
    const State saved = level.save_state();
    // A different seed scatters any loose pieces elsewhere, so matching groups must come from the
    // saved tree.
    kq::csrand(99);
    auto rebuilt = game.make_level<ProbePhotosLevel>();
    rebuilt->build(1400, 900, two_photos(), saved);
    // Saving the rebuilt level must give the same tree, the hint's recharge aside.
    EXPECT_EQ(state_text(*rebuilt->save_state()), state_text(*saved));
    EXPECT_EQ(groups_text(*rebuilt), groups_text(level));
    EXPECT_EQ(listed(*rebuilt), listed(level));
    // Rows come in the saved order of the objects still listed.
    std::vector<std::string> rows = rebuilt->rows();
    std::vector<std::string> before = level.rows();
    // Both sides are sorted, so only the rows' contents are compared.
    std::sort(rows.begin(), rows.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(rows, before);
    EXPECT_EQ(rebuilt->m_checked_items, level.m_checked_items);
    return rebuilt;
}

// Assembles what is loose, clicks every listed object, waits out the completion.
bool finish(PhotosGame& game, ProbePhotosLevel& level)
{
    for (const auto& entry : level.m_table->m_groups) {
        level.assemble(entry.first);
    }
    game.m_game.run_for(0.5);
    // The guard bounds the loop at twenty clicks in case a click finds nothing and the front entry
    // never leaves.
    for (int guard = 0; guard < 20 && !level.m_items_in_play.empty(); ++guard) {
        const auto entry = level.m_items_in_play.front();
        click_overlay(game, level, entry.first, *entry.second->m_controls.front());
    }
    // Waits out the level's completion delay plus a margin before reading whether it is done.
    game.m_game.run_for(level.m_delay + 0.2);
    return level.m_is_done;
}

} // namespace

TEST(PhotoState, RoundTripsKeepGroupsObjectsAndTheHint)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());

    // Before any merge: one saved layer per piece, each with its piece.
    auto fresh = game.make_level<ProbePhotosLevel>();
    fresh->build(1400, 900, two_photos());
    const State loose = fresh->save_state();
    // A level saved before any listing stores "true" on this node; one with objects listed and a
    // find stores "false".
    EXPECT_EQ(node(loose, {"is_photos_done"})->m_value, "true");
    // The first photo still has three loose layers; the second is "piece-2 -1 -3" and holds piece
    // pl_photo_02.
    const auto layers = node(loose, {"is_photos_done", "photos"})->m_parameters.front()->find_child("layers_count");
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->m_value, "3");
    EXPECT_EQ(layers->m_parameters[1]->m_value, "piece-2 -1 -3");
    EXPECT_EQ(layers->m_parameters[1]->find_child("pieces_count")->m_parameters.front()->m_value, "pl_photo_02");
    round_trip(game, *fresh);

    // Merged in part, one photo whole: posed at "0", its objects clickable.
    fresh->groups("pl_photo_0")[1]->set_position(fresh->groups("pl_photo_0")[0]->local_transform().e41,
                                                 fresh->groups("pl_photo_0")[0]->local_transform().e42);
    fresh->m_table->m_click_valid = false;
    fresh->on_piece_drag_end(*fresh->groups("pl_photo_0")[1]);
    fresh->assemble("pl_photo_1");
    ASSERT_EQ(fresh->groups("pl_photo_0").size(), 2u);
    // A place goes through text with six digits.
    fresh->groups("pl_photo_1").front()->set_position(12345.67f, 20.0f);
    fresh->groups("pl_photo_1").front()->m_animation->m_time = 0.0f;
    fresh->groups("pl_photo_1").front()->m_animation->m_is_playing = false;
    const State merged = fresh->save_state();
    const auto x = node(merged, {"is_photos_done", "photos"})->m_parameters[1]->find_child("layers_count")
                       ->m_parameters.front()->find_child("x");
    EXPECT_EQ(x->m_value, "12345.7");
    fresh->groups("pl_photo_1").front()->set_position(12345.7f, 20.0f);
    auto rebuilt = round_trip(game, *fresh);
    // Only the whole photo's object is clickable, and with nothing listed the hint stays off.
    EXPECT_TRUE(rebuilt->item("pl_photo_1", "cup2")->m_controls.front()->m_enabled);
    EXPECT_FALSE(rebuilt->item("pl_photo_0", "cup1")->m_controls.front()->m_enabled);
    EXPECT_FALSE(rebuilt->m_is_hint_enabled);

    // Listed, one found, a hint showing: form A.
    auto level = listed_level(game);
    const auto cup2 = level->item("pl_photo_1", "cup2");
    click_overlay(game, *level, "pl_photo_1", *cup2->m_controls.front());
    ASSERT_EQ(level->m_checked_items.size(), 1u);
    level->show_hint_picture(1);
    game.m_game.run_for(1.0);
    const State found = level->save_state();
    EXPECT_EQ(node(found, {"is_photos_done"})->m_value, "false");
    // The hint was shown on index 1, and the save keeps that index.
    EXPECT_EQ(node(found, {"is_photos_done", "hinted_item_index"})->m_value, "1");
    rebuilt = round_trip(game, *level);
    EXPECT_EQ(rebuilt->m_hinted_item, 1);
    // A found object stays hidden after a reload, while an unfound one stays clickable.
    EXPECT_FALSE(rebuilt->item("pl_photo_1", "cup2")->m_controls.front()->m_visible);
    EXPECT_TRUE(rebuilt->item("pl_photo_0", "cup1")->m_controls.front()->m_enabled);
    const auto& pose = *rebuilt->groups("pl_photo_0").front()->m_animation;
    // A reloaded whole photo is posed at its "default_end" marker rather than playing again.
    EXPECT_EQ(pose.m_time, pose.m_animation->marker_time("default_end"));

    // Only the exact "true" reads the groups' form.
    const struct {
        const char* value;
        size_t rows;
    } forms[] = {{"false", 2}, {"True", 2}, {"1", 2}, {"true", 0}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.value);
        // Each form edits a deep copy, so the saved tree stays the same for the next form.
        const State edited = copy_of(*found);
        node(edited, {"is_photos_done"})->m_value = form.value;
        auto loaded = game.make_level<ProbePhotosLevel>();
        loaded->build(1400, 900, two_photos(), edited);
        EXPECT_EQ(loaded->rows().size(), form.rows);
    }
}

TEST(PhotoState, DamagedTreesRestoreWhatTheyNameAndCanBeFinished)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = listed_level(game);
    // A hint on index 0 makes the listed tree carry a hinted index for the damage cases.
    level->show_hint_picture(0);
    const State listed_tree = level->save_state();
    auto fresh = game.make_level<ProbePhotosLevel>();
    fresh->build(1400, 900, two_photos());
    const State loose_tree = fresh->save_state();

    const auto items = [](const State& tree) { return node(tree, {"is_photos_done", "items"}); };
    const auto checked = [](const State& tree) { return node(tree, {"is_photos_done", "checked_items"}); };
    // Appends a photo node holding a name, then sets the list's count to its new child count.
    const auto entry = [](const std::shared_ptr<Parameter>& list, const std::string& photo, const std::string& name) {
        add(add(list, "photo", photo), "name", name);
        list->m_value = std::to_string(list->m_parameters.size());
    };
    const auto photo_layers = [](const State& tree, size_t photo) {
        return node(tree, {"is_photos_done", "photos"})->m_parameters[photo]->find_child("layers_count");
    };

    const struct {
        const char* what;
        bool listed;
        std::function<void(const State&)> damage;
        std::function<void(ProbePhotosLevel&)> check;
    } cases[] = {
        {"counts above, below and far above the children", true,
         [&](const State& tree) {
             // Although the counts disagree with the children, all three listed objects come back.
             node(tree, {"is_photos_done", "photos"})->m_value = "99";
             items(tree)->m_value = "-3";
             checked(tree)->m_value = "2147483647";
         },
         [](ProbePhotosLevel& loaded) { EXPECT_EQ(loaded.m_items_in_play.size(), 3u); }},
        {"unknown photo and object", true,
         [&](const State& tree) {
             // Entries for an unknown photo or object are dropped, and renaming the first photo's
             // node loses no listed object.
             entry(items(tree), "pl_photo_9", "cup1");
             entry(items(tree), "pl_photo_0", "vase");
             entry(checked(tree), "pl_photo_0", "vase");
             node(tree, {"is_photos_done", "photos"})->m_parameters.front()->m_value = "pl_photo_9";
         },
         [](ProbePhotosLevel& loaded) {
             EXPECT_EQ(loaded.m_items_in_play.size(), 3u);
             EXPECT_TRUE(loaded.m_checked_items.empty());
         }},
        {"an object listed twice, one listed and found", true,
         [&](const State& tree) {
             // With the lamp listed twice and cup2 both listed and found, two objects remain in
             // play, one cup row remains, and cup2 stays hidden.
             entry(items(tree), "pl_photo_0", "lamp");
             entry(checked(tree), "pl_photo_1", "cup2");
         },
         [](ProbePhotosLevel& loaded) {
             EXPECT_EQ(loaded.m_items_in_play.size(), 2u);
             const std::vector<std::string> rows = loaded.rows();
             EXPECT_EQ(std::count(rows.begin(), rows.end(), "cup:1"), 1);
             EXPECT_FALSE(loaded.item("pl_photo_1", "cup2")->m_controls.front()->m_visible);
         }},
        {"a hinted index past the end", true,
         [&](const State& tree) { node(tree, {"is_photos_done", "hinted_item_index"})->m_value = "7"; },
         [](ProbePhotosLevel& loaded) {
             EXPECT_EQ(loaded.m_hinted_item, -1);
             EXPECT_TRUE(loaded.m_is_hint_enabled);
         }},
        {"a hinted index beyond an int", true,
         [&](const State& tree) { node(tree, {"is_photos_done", "hinted_item_index"})->m_value = "99999999999"; },
         [](ProbePhotosLevel& loaded) {
             EXPECT_EQ(loaded.m_hinted_item, -1);
             EXPECT_TRUE(loaded.m_is_hint_enabled);
         }},
        {"unknown group and piece, a piece listed twice", false,
         [&](const State& tree) {
             // The first group's name matches none, the middle group also claims piece 1 and a
             // piece that does not exist, and the last group claims piece 1 with a count of -1.
             const auto layers = photo_layers(tree, 0);
             layers->m_parameters[0]->m_value = "no such group";
             add(layers->m_parameters[1]->find_child("pieces_count"), "piece_id", "pl_photo_01");
             add(layers->m_parameters[1]->find_child("pieces_count"), "piece_id", "pl_photo_077");
             add(layers->m_parameters[2]->find_child("pieces_count"), "piece_id", "pl_photo_01");
             layers->m_parameters[2]->find_child("pieces_count")->m_value = "-1";
         },
         [](ProbePhotosLevel& loaded) {
             // The middle group took piece 1, then gave it to the last one:
             // it keeps its own piece, and no piece is lost.
             ASSERT_EQ(loaded.groups("pl_photo_0").size(), 2u);
             EXPECT_EQ(loaded.groups("pl_photo_0")[0]->m_pieces.size(), 1u);
             EXPECT_EQ(loaded.groups("pl_photo_0")[1]->m_pieces.size(), 2u);
         }},
        {"places that are no finite number", false,
         [&](const State& tree) {
             const auto layers = photo_layers(tree, 1);
             // An x of nan and a y of 1e39, which is beyond any float, are both unusable; group
             // 1's x of 0 is also not kept, because its y is unusable.
             layers->m_parameters[0]->find_child("x")->m_value = "nan";
             layers->m_parameters[1]->find_child("y")->m_value = "1e39";
             layers->m_parameters[1]->find_child("x")->m_value = "0";
         },
         [&](ProbePhotosLevel& loaded) {
             for (const auto& group : loaded.groups("pl_photo_1")) {
                 EXPECT_TRUE(std::isfinite(group->local_transform().e41));
                 EXPECT_LT(std::abs(group->local_transform().e42), 2000.0f);
             }
             EXPECT_NE(loaded.groups("pl_photo_1")[1]->local_transform().e41, 0.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy of the listed or loose tree.
        const State tree = copy_of(*(c.listed ? listed_tree : loose_tree));
        c.damage(tree);
        auto loaded = game.make_level<ProbePhotosLevel>();
        // A fixed seed keeps any scatter the same on every run.
        kq::csrand(4);
        loaded->build(1400, 900, two_photos(), tree);
        c.check(*loaded);
        game.push(loaded);
        // Each damaged load must still be finished by assembling and clicking everything.
        EXPECT_TRUE(finish(game, *loaded));
    }

    // A tree without the photos' node: the level as built.
    State old_tree = copy_of(*listed_tree);
    // Removing the node makes the level load as freshly built: three loose groups and no rows.
    old_tree->m_parameters.erase(std::remove_if(old_tree->m_parameters.begin(), old_tree->m_parameters.end(),
                                                [](const std::shared_ptr<Parameter>& child) {
                                                    return child->m_name == "is_photos_done";
                                                }),
                                 old_tree->m_parameters.end());
    auto plain = game.make_level<ProbePhotosLevel>();
    plain->build(1400, 900, two_photos(), old_tree);
    EXPECT_EQ(plain->groups("pl_photo_0").size(), 3u);
    EXPECT_TRUE(plain->rows().empty());
}

TEST(PhotoState, ALevelSavedWhileItsCompletionWaitedEndsOnceShown)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = listed_level(game);
    // Finds every listed object, bounded at ten clicks.
    for (int guard = 0; guard < 10 && !level->m_items_in_play.empty(); ++guard) {
        const auto entry = level->m_items_in_play.front();
        click_overlay(game, *level, entry.first, *entry.second->m_controls.front());
    }
    ASSERT_TRUE(level->m_items_in_play.empty());
    const State saved = level->save_state();
    // Once everything is found the node is saved as "true" again.
    EXPECT_EQ(node(saved, {"is_photos_done"})->m_value, "true");
    // The level it was saved from ends first.
    game.m_game.run_for(1.2);
    ASSERT_TRUE(level->m_is_done);
    // Clearing the record leaves only the reloaded level's completion to count.
    game.m_screen->m_completed.clear();

    auto reloaded = game.make_level<ProbePhotosLevel>();
    reloaded->m_delay = 1.5f;
    // The reload brings the photo back whole, with the hint off, and it completes within two
    // seconds of being shown.
    reloaded->build(1400, 900, two_photos(), saved);
    EXPECT_EQ(reloaded->groups("pl_photo_0").size(), 1u);
    EXPECT_FALSE(reloaded->m_is_hint_enabled);
    game.push(reloaded);
    game.m_game.run_for(2.0);
    EXPECT_TRUE(reloaded->m_is_done);
    // Two more seconds prove the reloaded level completes only once.
    game.m_game.run_for(2.0);
    EXPECT_EQ(std::count(game.m_screen->m_completed.begin(), game.m_screen->m_completed.end(), "photos probe"), 1);
}

/*
 * Drives a probe photos level through the shared test game: it builds the level from layouts,
 * assembles photos, clicks overlays, runs the clock and reads back sounds, rows and completions.
 * The tests cover objects becoming listed only once every photo is whole, and the difference
 * between a find and a wrong click. They also cover queued rows, completion for photos without
 * objects, and photo flights. The last ones check the rising wrong-click tones, the hint picture,
 * and how the hinted index follows its object when an earlier one is found.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"

using namespace kq::test_support;
using kq::ho_game::PhotoItem;
using kq::user_interface::BaseControl;

namespace {

// Takes the rows by value and returns them sorted, so comparisons ignore the order the level lists
// them in.
std::vector<std::string> sorted(std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Looks only at the direct children of the layout's first group and returns null when no hint
// picture is attached there.
std::shared_ptr<BaseControl> picture_back(const ProbePhotosLevel& level, const std::string& layout)
{
    for (const auto& child : level.groups(layout).front()->children()) {
        if (child->m_name == "picture back") {
            return child;
        }
    }
    return nullptr;
}

} // namespace

TEST(PhotoObjects, WholePhotosListTheirObjectsAndClicksFindThem)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, two_photos());
    game.push(level);
    const auto cup1 = level->item("pl_photo_0", "cup1");
    const auto cup2 = level->item("pl_photo_1", "cup2");

    // With only one photo whole, it plays a paper sound and its animation stops at the "0" marker
    // rather than playing to the end.
    level->assemble("pl_photo_0");
    EXPECT_EQ(game.take_sounds(), std::vector<std::string>{"paper_piece_0.ogg"});
    const auto& photo = *level->groups("pl_photo_0").front()->m_animation;
    EXPECT_TRUE(photo.m_is_playing);
    EXPECT_EQ(photo.m_stop_time, photo.m_animation->marker_time("0"));
    // Whole, but nothing is listed yet: a click finds nothing, a wrong click.
    click_overlay(game, *level, "pl_photo_0", *cup1->m_controls.front());
    game.m_game.step();
    EXPECT_TRUE(level->rows().empty());
    EXPECT_TRUE(cup1->m_controls.front()->m_enabled);
    EXPECT_EQ(game.take_sounds(), std::vector<std::string>{"error_0.ogg"});

    // Once both photos are whole, the objects are listed: cup1 and cup2 share the listed name
    // "cup", giving a row of two, and the lamp gives a row of one.
    level->assemble("pl_photo_1");
    EXPECT_EQ(sorted(level->rows()), (std::vector<std::string>{"cup:2", "lamp:1"}));
    EXPECT_EQ(level->m_items_in_play.size(), 3u);
    EXPECT_TRUE(level->m_is_hint_enabled);
    // Every photo plays on to its end from "1".
    for (const auto& entry : level->m_table->m_groups) {
        EXPECT_TRUE(entry.second.front()->m_animation->m_is_playing);
        EXPECT_EQ(entry.second.front()->m_animation->m_stop_time, -1.0f);
    }
    // Lets the animations finish, then drains the sounds so later checks see only new ones.
    game.m_game.run_for(2.0);
    game.take_sounds();

    // A find disables the overlay at once but leaves it visible; it hides within the next second
    // while the other cup stays.
    click_overlay(game, *level, "pl_photo_1", *cup2->m_controls.front());
    EXPECT_EQ(sorted(level->rows()), (std::vector<std::string>{"cup:1", "lamp:1"}));
    EXPECT_FALSE(cup2->m_controls.front()->m_enabled);
    EXPECT_TRUE(cup2->m_controls.front()->m_visible);
    EXPECT_EQ(level->m_checked_items, (std::vector<std::pair<std::string, std::string>>{{"pl_photo_1", "cup2"}}));
    game.m_game.run_for(1.0);
    EXPECT_FALSE(cup2->m_controls.front()->m_visible);
    EXPECT_TRUE(cup1->m_controls.front()->m_visible);
    // A find is no wrong click.
    const auto heard = game.take_sounds();
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const std::string& s) { return s.rfind("error_", 0) == 0; }),
              0);

    click_overlay(game, *level, "pl_photo_0", *cup1->m_controls.front());
    // The lamp is clicked through its last control, which still counts as finding the lamp.
    click_overlay(game, *level, "pl_photo_0", *level->item("pl_photo_0", "lamp")->m_controls.back());
    // With nothing left in play the level is not done yet; completion comes after a delay and
    // reports the level's name once.
    EXPECT_EQ(level->m_items_in_play.size(), 0u);
    EXPECT_FALSE(level->m_is_done);
    game.m_game.run_for(1.1);
    EXPECT_EQ(game.m_screen->m_completed, std::vector<std::string>{"photos probe"});
}

TEST(PhotoObjects, QueuedRowsAreNotFoundAndPhotosWithoutObjectsCompleteOnce)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    // Seven objects: the help covers two of the eight rows, so one waits.
    std::vector<PhotoLayer> layers = {{"piece-1 -2", 0, 0, 200, 200}, {"piece-2 -1", 200, 0, 200, 200}};
    const char* const objects[] = {"apple", "bell", "comb", "drum", "egg", "fork", "gem"};
    int32_t x = 10;
    for (const char* object : objects) {
        layers.push_back({std::string(object) + " -1", x, 10, 20, 20});
        x += 25;
    }
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, {{"many", make_layout(400, 200, layers)}});
    game.push(level);
    level->assemble("many");
    ASSERT_EQ(level->rows().size(), 7u);
    // The container's last item is the row that waits; clicking its object leaves its count at one
    // and its overlay enabled.
    const std::string queued = level->m_items_container->m_items.back()->m_name;
    click_overlay(game, *level, "many", *level->item("many", queued)->m_controls.front());
    EXPECT_EQ(level->m_items_container->m_items.back()->m_remaining_count, 1);
    EXPECT_TRUE(level->item("many", queued)->m_controls.front()->m_enabled);

    // No objects: complete after the level's delay, once.
    auto plain = game.make_level<ProbePhotosLevel>();
    // A two-second delay: nothing at 1.9 s, then by 2.1 s the level completes.
    plain->m_delay = 2.0f;
    plain->build(1400, 900, {{"plain", make_layout(300, 200, {{"piece-1 -2", 0, 0, 150, 200},
                                                                {"piece-2 -1", 150, 0, 150, 200}})}});
    game.push(plain);
    game.m_screen->m_completed.clear();
    plain->assemble("plain");
    EXPECT_FALSE(plain->m_is_hint_enabled);
    game.m_game.run_for(1.9);
    EXPECT_TRUE(game.m_screen->m_completed.empty());
    // A drag end on the whole photo before the delay ends must not start a second completion; the
    // extra 2.5 s proves only one arrives.
    plain->on_piece_drag_end(*plain->groups("plain").front());
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, std::vector<std::string>{"photos probe"});
    game.m_game.run_for(2.5);
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
}

TEST(PhotoObjects, FlightsWrongClicksAndTheHintPicture)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, two_photos());
    game.push(level);

    // 300 units in 0.9 s, ending on the target; an unknown photo does not fly.
    const auto flown = level->groups("pl_photo_1").front();
    // e41 and e42 are the group's x and y translation.
    const float x = flown->local_transform().e41;
    const float y = flown->local_transform().e42;
    level->fly_photo("nowhere", {0, 0});
    EXPECT_TRUE(level->m_table->m_groups.find("nowhere") == level->m_table->m_groups.end());
    // The offset (180, 240) is 300 units long, which the level flies in 0.9 s, raising the group
    // to the top of the plane.
    level->fly_photo("pl_photo_1", {x + 180, y + 240});
    EXPECT_EQ(level->m_table->m_plane->children().back(), flown);
    EXPECT_FLOAT_EQ(level->m_flight_duration, 0.9f);
    // At 0.84 s the group is within 10 units of the target but not on it; by 0.94 s it sits
    // exactly there.
    game.m_game.run_for(0.84);
    EXPECT_NE(flown->local_transform().e41, x + 180);
    EXPECT_GT(flown->local_transform().e41, x + 170);
    game.m_game.run_for(0.1);
    EXPECT_EQ(flown->local_transform().e41, x + 180);
    EXPECT_EQ(flown->local_transform().e42, y + 240);

    // Wrong clicks a tenth apart climb through the tones and stay at the
    // last; two seconds apart they stay at the first.
    game.take_sounds();
    std::vector<std::string> heard;
    for (int i = 0; i < 8; ++i) {
        // Setting the pending flag makes the level play one wrong-click tone on its next step.
        level->m_wrong_click_pending = true;
        game.m_game.run_for(0.1);
        const auto sounds = game.take_sounds();
        heard.insert(heard.end(), sounds.begin(), sounds.end());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"error_0.ogg", "error_0.ogg", "error_1.ogg", "error_2.ogg",
                                               "error_3.ogg", "error_4.ogg", "error_5.ogg", "error_5.ogg"}));
    // Twelve quiet seconds reset the streak, so the next run starts again from the first tone.
    game.m_game.run_for(12.0);
    heard.clear();
    for (int i = 0; i < 3; ++i) {
        level->m_wrong_click_pending = true;
        game.m_game.run_for(2.0);
        const auto sounds = game.take_sounds();
        heard.insert(heard.end(), sounds.begin(), sounds.end());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"error_0.ogg", "error_0.ogg", "error_0.ogg"}));

    // The hint: none before the objects are listed.
    EXPECT_FALSE(level->show_hint());
    level->assemble("pl_photo_0");
    level->assemble("pl_photo_1");
    game.m_game.run_for(2.0);
    // Seeds the random pick so the hinted object is the same on every run.
    kq::csrand(11);
    ASSERT_TRUE(level->show_hint());
    ASSERT_GE(level->m_hinted_item, 0);
    // A second hint is refused while a picture shows, and the hint stays disabled.
    EXPECT_FALSE(level->show_hint());
    EXPECT_FALSE(level->m_is_hint_enabled);
    const auto entry = level->m_items_in_play[size_t(level->m_hinted_item)];
    const auto back = picture_back(*level, entry.first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(level->groups(entry.first).front()->children().back(), back);
    EXPECT_EQ(level->m_table->m_plane->children().back(), level->groups(entry.first).front());
    // Centred on the overlays, which it holds where they were on the screen.
    float min_x = 1e9f;
    float max_x = -1e9f;
    for (const auto& overlay : entry.second->m_controls) {
        EXPECT_EQ(overlay->parent(), back.get());
        const auto& world = overlay->world_transform();
        min_x = std::min(min_x, world.e41);
        max_x = std::max(max_x, world.e41 + overlay->m_width * world.e11);
    }
    const auto& back_world = back->world_transform();
    EXPECT_NEAR(back_world.e41 + back->m_width * back_world.e11 / 2.0f, (min_x + max_x) / 2.0f, 2.0f);
    game.m_game.run_for(1.0);
    EXPECT_TRUE(back->m_visible);

    // A click on it finds the object; the picture plays out.
    const std::string found_name = entry.second->m_name;
    int32_t cx = 0;
    int32_t cy = 0;
    // Presses and releases at the overlay's screen centre, then steps once so the level handles
    // the click.
    screen_centre(*entry.second->m_controls.front(), cx, cy);
    game.press_at(cx, cy);
    game.release();
    game.m_game.step();
    EXPECT_EQ(level->m_hinted_item, -1);
    EXPECT_TRUE(level->m_is_hint_enabled);
    EXPECT_EQ(level->m_checked_items.back().second, found_name);
    game.m_game.run_for(3.0);
    EXPECT_FALSE(back->m_visible);

    // With every remaining row queued, or a picture showing, no hint.
    level->m_items_container->m_top_rows = 8;
    EXPECT_FALSE(level->show_hint());
}

TEST(PhotoObjects, FindingAnEarlierObjectKeepsTheHintOnItsObject)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, two_photos());
    game.push(level);
    level->assemble("pl_photo_0");
    level->assemble("pl_photo_1");
    game.m_game.run_for(2.0);
    const int last = int(level->m_items_in_play.size()) - 1;
    const auto hinted = level->m_items_in_play[size_t(last)];
    // Hints the last object in play, so finding an earlier one must shift the index down by one.
    level->show_hint_picture(last);
    const auto earlier = level->m_items_in_play.front();
    click_overlay(game, *level, earlier.first, *earlier.second->m_controls.front());
    ASSERT_EQ(level->m_checked_items.size(), 1u);
    ASSERT_EQ(level->m_hinted_item, last - 1);
    // The shifted index still points at the same photo and object pair.
    EXPECT_EQ(level->m_items_in_play[size_t(level->m_hinted_item)], hinted);

    // The saved index and the hint picture both survive a rebuild from the saved tree.
    const auto state = level->save_state();
    auto reloaded = game.make_level<ProbePhotosLevel>();
    reloaded->build(1400, 900, two_photos(), state);
    ASSERT_EQ(reloaded->m_hinted_item, last - 1);
    const auto again = reloaded->m_items_in_play[size_t(reloaded->m_hinted_item)];
    EXPECT_EQ(again.first, hinted.first);
    EXPECT_EQ(again.second->m_name, hinted.second->m_name);
    EXPECT_NE(picture_back(*reloaded, hinted.first), nullptr);
}

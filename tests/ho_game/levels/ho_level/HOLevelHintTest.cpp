/*
 * Exercises the hidden-object level's hint: which target a hint picks (an item on a shown row, a
 * ticket host not yet found, or a ticket whose dependencies are checked), how the hint picture is
 * laid around the hinted layer and animated, what the status line under the hint button shows, and
 * how quick wrong clicks raise the error tone. Each test starts an HOLevelGame, builds a probe
 * level from named scene layers, pushes it as a screen and drives it with clicks and run_for. The
 * helpers read the level menu's layers, predict or fix the shared crand generator, filter played
 * sound names and count dark pixels in a captured frame. Tests that reuse one game pop the pushed
 * level and settle before building the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/Ticket.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/Picture.h"

using kq::test_support::HOLevelGame;
using kq::test_support::number_on;
using kq::test_support::ProbeHOLevel;
using kq::test_support::SceneLayer;
using Names = std::vector<std::string>;

namespace {

// True when the named layer of the level menu is visible; find is dereferenced directly, so the
// layer must exist.
bool shown(const ProbeHOLevel& level, const std::string& menu_layer)
{
    return level.m_level_menu->find(menu_layer)->m_visible;
}

// The next draw of the thread's generator, without taking it.
int next_draw()
{
    // Saving the state and restoring it after the draw leaves the generator where it was, so the
    // level's own next crand() returns this same value; the hint case uses it to know which of
    // three rows will be picked (draw % 3).
    const uint32_t state = kq::crand_state();
    const int draw = kq::crand();
    kq::csrand(state);
    return draw;
}

// A seed whose first draw turns the picture by the angle.
uint32_t seed_for_angle(int degrees)
{
    // Searches seeds upward from 1 for one whose first crand() % 31 - 15 equals the angle; that
    // expression spans -15 to 15, so only angles in that range end the loop. The generator is left
    // advanced, so the caller reseeds with the result.
    uint32_t seed = 1;
    for (;; ++seed) {
        kq::csrand(seed);
        if (kq::crand() % 31 - 15 == degrees) {
            return seed;
        }
    }
}

std::vector<std::string> error_tones(HOLevelGame& game)
{
    std::vector<std::string> tones;
    for (const std::string& sound : game.m_game.take_sounds()) {
        // rfind from position 0 matches only at the start, so this keeps the names prefixed
        // error_.
        if (sound.rfind("error_", 0) == 0) {
            tones.push_back(sound);
        }
    }
    return tones;
}

// The level menu's hint status layers that show under the button.
Names hint_status(const ProbeHOLevel& level)
{
    Names shown;
    for (const auto& layer : level.m_level_menu->items()) {
        const std::string& name = layer->m_name;
        // Digit layers of one or two characters are the countdown ("00" and "9" half a second in);
        // "ready" and "infinity" are the other two states.
        const bool digit = name.size() <= 2 && name.find_first_not_of("0123456789") == std::string::npos;
        if (layer->m_visible && (digit || name == "ready" || name == "infinity")) {
            shown.push_back(name);
        }
    }
    return shown;
}

// Dark pixels of the frame's status line under the hint button.
int hint_status_ink(const kq::test_support::Picture& frame)
{
    int ink = 0;
    // The status area spans x 12 to 107 and y 700 to 723; a pixel counts as ink when its three
    // channel bytes, at bits 16, 8 and 0, sum below 300.
    for (uint32_t y = 700; y < 724; ++y) {
        for (uint32_t x = 12; x < 108; ++x) {
            const uint32_t pixel = frame.at(x, y);
            ink += ((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu) < 300u ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST(HOLevelHint, AHintPointsAtAShownRowFindsAHostChecksATicketOrGivesNothing)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());

    // No group and no ticket.
    auto empty = game.make_level();
    // One layer with no pick_items and no tickets: nothing to hint, and the refusal leaves
    // m_hint_allowed set so no hint is spent.
    empty->build({{"cup", 300, 200}}, 1600, 600);
    EXPECT_FALSE(empty->show_hint());
    EXPECT_TRUE(empty->m_hint_allowed);

    // Every row of the current group shown: a picture over one of them, the view gliding to it.
    {
        auto level = game.make_level();
        level->build({{"cup", 800, 200}, {"lamp", 1100, 200}, {"vase", 1400, 200}}, 1600, 600);
        // -1 picks every item layer into the default group, so all three rows are shown.
        level->pick_items(-1);
        game.push(level);
        const Names names = {"cup", "lamp", "vase"};
        // Expected scroll targets: the view's centre 601.5 (195 plus half of 813) minus each
        // item's centre, and for the vase the clamp 195 + 813 - 1600 = -592 that keeps the
        // 1600-wide plane's right edge on the view's right edge.
        const float targets[] = {601.5f - 830.0f, 601.5f - 1130.0f, 195.0f + 813.0f - 1600.0f};
        // Read before show_hint so the prediction and the level's own draw use the same value.
        const size_t drawn = size_t(next_draw()) % 3;
        ASSERT_TRUE(level->show_hint());
        EXPECT_EQ(level->m_hinted_item, names[drawn]);
        EXPECT_EQ(level->layer(names[drawn])->parent()->m_name, "picture back");
        EXPECT_FALSE(level->m_is_hint_enabled);
        // While the hint is in use the status shows infinity instead of a countdown.
        EXPECT_TRUE(shown(*level, "infinity"));
        ASSERT_NE(level->m_scroll_modifier, nullptr);
        EXPECT_FLOAT_EQ(level->m_scroll_modifier->m_target.x, targets[drawn]);
        // While the picture shows.
        EXPECT_FALSE(level->show_hint());
        // Popping and settling leaves the game with no level on top before the next one is built.
        game.m_game.screens_manager().pop_screen();
        game.m_game.settle();
    }

    // Every row of the group queued behind eight hosts: a host found for the
    // player, never one found before; with only leaving rows and found hosts
    // shown, nothing, and the hint stays ready.
    {
        auto level = game.make_level();
        std::vector<SceneLayer> layers;
        for (int i = 0; i < 8; ++i) {
            // Host names end in " -t" and each ticket layer names its host in brackets;
            // create_tickets pairs them.
            const std::string host = std::string("host ") + char('a' + i) + " -t";
            layers.push_back({host, 100 + 90 * i, 200, 80, 80});
            layers.push_back({"ticket -" + std::to_string(i) + " [" + host + "]", 120 + 90 * i, 220, 40, 40});
        }
        layers.push_back({"lamp", 300, 400});
        level->build(layers, 1600, 600);
        level->create_tickets();
        level->add_layer_group("default");
        level->add_layer_to_group(level->layer("lamp"));
        game.push(level);
        // Past the hint's recharge, so the button is enabled.
        game.m_game.run_for(10.1);
        ASSERT_TRUE(level->m_hint_button->m_enabled);
        // Finding seven of the eight hosts by hand leaves host h as the only one a hint can
        // reveal, and it is revealed by showing its ticket layer.
        for (int i = 0; i < 7; ++i) {
            level->on_item_layer_clicked(level->layer(std::string("host ") + char('a' + i) + " -t"));
        }
        ASSERT_EQ(level->m_revealed_ticket_hosts.size(), 7u);
        ASSERT_TRUE(level->show_hint());
        ASSERT_EQ(level->m_revealed_ticket_hosts.size(), 8u);
        EXPECT_EQ(level->m_revealed_ticket_hosts.back(), "host h -t");
        EXPECT_TRUE(level->m_tickets.at("host h -t")->m_ticket_layer->m_visible);
        EXPECT_TRUE(level->m_hint_allowed);

        // With every host found and their rows still leaving, a click gives nothing: the recharge
        // stays full and the button stays enabled.
        level->on_hint_click();
        EXPECT_FLOAT_EQ(level->m_hint_elapsed, level->m_hint_recharge_time);
        EXPECT_TRUE(level->m_hint_button->m_enabled);
        EXPECT_EQ(level->m_revealed_ticket_hosts.size(), 8u);
        // Once the rows have left, the lamp's row shows and can be hinted.
        game.m_game.run_for(3.0);
        EXPECT_TRUE(level->show_hint());
        EXPECT_EQ(level->m_hinted_item, "lamp");
        game.m_game.screens_manager().pop_screen();
        game.m_game.settle();
    }

    // The tickets phase: only a ticket whose dependencies are checked; none: nothing.
    for (const bool cycle : {false, true}) {
        // In the cycle box's ticket also lists B while bag's lists A, so each waits for the other
        // and none can be checked; otherwise box's lists only A and is checked first, then bag's.
        SCOPED_TRACE(cycle ? "each ticket waiting for the other" : "one after the other");
        auto level = game.make_level();
        level->build({{"box", 300, 200, 80, 80},
                      {cycle ? "ticket -A -B [box]" : "ticket -A [box]", 320, 220},
                      {"bag", 500, 200, 80, 80},
                      {"ticket -B -A [bag]", 520, 220},
                      {"lamp", 700, 200}},
                     1600, 600);
        level->add_layer_group("default");
        level->add_layer_to_group(level->layer("lamp"));
        level->create_tickets();
        game.push(level);
        // Finding the lamp empties the only group, which starts the tickets phase.
        game.click_layer(*level, "lamp");
        ASSERT_TRUE(level->m_layer_groups.empty());
        if (cycle) {
            EXPECT_FALSE(level->show_hint());
            EXPECT_TRUE(level->m_checked_tickets.empty());
        } else {
            ASSERT_TRUE(level->show_hint());
            EXPECT_EQ(level->m_checked_tickets, Names{"box"});
            // Checked tickets are numbered on their host in the order they were checked.
            EXPECT_EQ(number_on(*level, "box"), L"1");
            ASSERT_TRUE(level->show_hint());
            EXPECT_EQ(level->m_checked_tickets, (Names{"box", "bag"}));
            EXPECT_EQ(number_on(*level, "bag"), L"2");
            EXPECT_FALSE(level->show_hint());
        }
        game.m_game.screens_manager().pop_screen();
        game.m_game.settle();
    }
}

TEST(HOLevelHint, ThePictureLiesTurnedAroundTheLayerLoopsAndGoesWithTheFind)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    // The hint picture's level description gives its unscaled size wk by hk; the layers are twice
    // as wide, twice as tall, and much smaller than it.
    const auto picture_desc = kq::base_game::get_level_desc("kodak_picture");
    ASSERT_TRUE(picture_desc);
    const float wk = float(picture_desc->m_original_width);
    const float hk = float(picture_desc->m_original_height);
    const std::vector<SceneLayer> layers = {{"wide", 300, 200, 2 * int32_t(wk), 60},
                                            {"tall", 900, 100, 60, 2 * int32_t(hk)},
                                            {"small", 1300, 300, 40, 30}};
    for (const int degrees : {-15, 0, 15}) {
        auto level = game.make_level();
        level->build(layers, 1600, 700);
        for (const SceneLayer& layer : layers) {
            SCOPED_TRACE(layer.name + " at " + std::to_string(degrees));
            const auto hinted = level->layer(layer.name);
            const auto before = hinted->world_transform();
            // Seeding so the level's first draw turns the picture by exactly this angle.
            kq::csrand(seed_for_angle(degrees));
            level->show_hint_picture(layer.name);
            auto* back = hinted->parent();
            ASSERT_EQ(back->m_name, "picture back");
            EXPECT_EQ(back->parent(), level->m_scene.get());
            // The hinted layer is moved into the back as its last child, drawn above the picture.
            EXPECT_EQ(back->children().back().get(), hinted.get());
            // The back is scaled so the picture covers the layer's larger side ratio plus a
            // quarter: for "wide", 2wk / wk = 2, giving 2.25.
            const float scale = std::max(layer.width / wk, layer.height / hk) + 0.25f;
            EXPECT_FLOAT_EQ(back->m_width, scale * wk);
            EXPECT_FLOAT_EQ(back->m_height, scale * hk);
            // The layer where it was on the screen.
            const auto& after = hinted->world_transform();
            EXPECT_NEAR(after.e41, before.e41, 1e-3);
            EXPECT_NEAR(after.e42, before.e42, 1e-3);
            // The picture turned a little less than the angle, its centre on the layer's.
            const auto& picture = back->children().front();
            ASSERT_EQ(picture->m_name, "picture");
            const auto& local = picture->local_transform();
            const float a = float(degrees) * 3.1415927f / 180.0f;
            // The picture's own rotation, read from its local matrix, is atan(tan(a) / scale): at
            // 15 degrees and scale 2.25 that is atan(0.268 / 2.25), about 6.8 degrees.
            EXPECT_NEAR(std::atan2(local.e12, local.e11), std::atan(std::tan(a) / scale), 1e-5);
            const auto& world = picture->world_transform();
            // Mapping the picture's centre (wk / 2, hk / 2) through its world matrix, row vector
            // times matrix, lands on the layer's centre.
            EXPECT_NEAR(wk / 2 * world.e11 + hk / 2 * world.e21 + world.e41, before.e41 + layer.width / 2.0f, 1e-2);
            EXPECT_NEAR(wk / 2 * world.e12 + hk / 2 * world.e22 + world.e42, before.e42 + layer.height / 2.0f, 1e-2);
        }
    }

    // Played: the hint button, the loop, a drag, the find.
    auto level = game.make_level();
    // Wrong-click sounds are on, so a drag that counted as a wrong click would leave an error
    // tone.
    level->m_sound_wrong_clicks = true;
    level->build({{"cup", 300, 200, 60, 60}, {"lamp", 500, 200, 60, 60}}, 1600, 600);
    level->pick_items(-1);
    game.push(level);
    // Past the recharge, the probe's get_hint button is clickable.
    game.m_game.run_for(10.1);
    ASSERT_TRUE(game.m_game.click("probe/get_hint -n"));
    const std::string name = level->m_hinted_item;
    ASSERT_FALSE(name.empty());
    const auto hinted = level->layer(name);
    auto* back = dynamic_cast<kq::base_game::AnimatedControl*>(hinted->parent());
    ASSERT_NE(back, nullptr);
    const auto instance = back->m_animation;
    const auto& animation = *instance->m_animation;
    // Ten seconds on, the back's animation keeps playing between its idle markers while the hint
    // button stays disabled.
    game.m_game.run_for(10.0);
    EXPECT_TRUE(instance->m_is_playing);
    EXPECT_GE(instance->m_time, animation.marker_time("idle"));
    EXPECT_LE(instance->m_time, animation.marker_time("idle_end"));
    EXPECT_TRUE(back->m_visible);
    EXPECT_FALSE(level->m_hint_button->m_enabled);

    // Taking the sounds played so far leaves only the drag's and the find's for error_tones.
    game.m_game.take_sounds();
    int32_t x = 0;
    int32_t y = 0;
    HOLevelGame::centre(*level, name, x, y);
    // A 16-pixel drag from the item's centre is a pan, not a find or a wrong click: every row
    // keeps its count and the hint stays on the item.
    game.press_at(x, y);
    game.move_to(x - 16, y);
    game.release();
    EXPECT_EQ(level->rows(), (Names{"cup:1", "lamp:1"}));
    EXPECT_EQ(level->m_hinted_item, name);
    EXPECT_TRUE(error_tones(game).empty());

    game.click_layer(*level, name);
    // The hinted item's row drops to zero and the other keeps its one.
    EXPECT_EQ(level->rows(), (Names{name == "cup" ? "cup:0" : "cup:1", name == "cup" ? "lamp:1" : "lamp:0"}));
    EXPECT_TRUE(level->m_hinted_item.empty());
    EXPECT_TRUE(level->m_hint_allowed);
    EXPECT_TRUE(level->m_is_hint_enabled);
    EXPECT_TRUE(error_tones(game).empty());
    // The recharge restarts from zero at the find; by 2.5 seconds after it the picture and the
    // found layer are hidden.
    game.m_game.run_for(1.0);
    EXPECT_GT(level->m_hint_elapsed, 0.9f);
    game.m_game.run_for(1.5);
    EXPECT_FALSE(back->m_visible);
    EXPECT_FALSE(hinted->m_visible);
}

// The status line under the hint button names one state at a time: the
// countdown, ready, then in use while the picture waits (no stale digits), and
// the countdown again from the full time once the item is found.
TEST(HOLevelHint, TheStatusLineUnderTheButtonShowsOneStateAtATime)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level();
    level->build({{"cup", 300, 200, 60, 60}, {"lamp", 500, 200, 60, 60}}, 1600, 600);
    level->pick_items(-1);
    game.push(level);
    std::vector<kq::test_support::Picture> frames;
    // Each check also captures a frame and needs more than 20 dark pixels in the status area, so
    // the state is drawn and not only marked visible in the menu.
    const auto expect_status = [&](const Names& expected) {
        EXPECT_EQ(hint_status(*level), expected);
        frames.push_back(game.m_game.capture_frame());
        EXPECT_GT(hint_status_ink(frames.back()), 20);
    };

    // Half a second in, the countdown shows as the two layers "00" and "9".
    game.m_game.run_for(0.5);
    {
        SCOPED_TRACE("recharging");
        expect_status({"00", "9"});
    }
    // 0.5 + 9.6 = 10.1 seconds, past the recharge.
    game.m_game.run_for(9.6);
    {
        SCOPED_TRACE("ready");
        expect_status({"ready"});
    }
    ASSERT_TRUE(game.m_game.click("probe/get_hint -n"));
    game.m_game.run_for(3.0);
    {
        SCOPED_TRACE("in use");
        expect_status({"infinity"});
        using kq::test_support::crop;
        // The ready and in-use frames, frames[1] and frames[2], must differ inside the 96 by 24
        // status crop, so the ready text is not left drawn under the infinity mark.
        EXPECT_NE(kq::test_support::first_difference(crop(frames[1], 12, 700, 96, 24), crop(frames[2], 12, 700, 96, 24)),
                  "");
    }
    // The find restarts the recharge from the full time, so half a second later the same countdown
    // shows.
    game.click_layer(*level, level->m_hinted_item);
    game.m_game.run_for(0.5);
    {
        SCOPED_TRACE("recharging again");
        expect_status({"00", "9"});
    }
}

TEST(HOLevelHint, WrongClicksClimbThroughSixTonesWhenQuickAndFallBackAfterAPause)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level();
    level->m_sound_wrong_clicks = true;
    level->build({{"cup", 300, 200}, {"lamp", 500, 200}}, 1600, 600);
    level->pick_items(-1);
    game.push(level);
    game.m_game.take_sounds();
    const auto wrong_clicks = [&](int n, double apart) {
        for (int i = 0; i < n; ++i) {
            // (900, 600) is inside the view and over no item, so each click is a wrong one.
            game.m_game.click_at(900, 600);
            game.m_game.run_for(apart - 0.06);
        }
        return error_tones(game);
    };
    const auto tones = [](std::vector<int> numbers) {
        std::vector<std::string> names;
        for (int n : numbers) {
            names.push_back("error_" + std::to_string(n) + ".ogg");
        }
        return names;
    };
    // The effects volume is zeroed for the quick run and restored after: the tones are still
    // chosen but play silent.
    const float effects = kq::base_game::effects_volume();
    kq::base_game::effects_volume() = 0.0f;
    // Eight clicks 0.1 seconds apart: the first two both give tone 0, then each quick click climbs
    // one, capping at tone 5.
    EXPECT_EQ(wrong_clicks(8, 0.1), tones({0, 0, 1, 2, 3, 4, 5, 5}));
    // The effects volume silences them.
    EXPECT_FLOAT_EQ(kq::base_game::find_sound_2d("error_5.ogg")->volume(), 0.0f);
    kq::base_game::effects_volume() = effects;
    // After a 12-second pause, clicks two seconds apart never climb.
    game.m_game.run_for(12.0);
    EXPECT_EQ(wrong_clicks(3, 2.0), tones({0, 0, 0}));

    // A find resets the counter.
    game.m_game.run_for(4.0);
    // Three quick clicks climb to tone 1; after the find the next click is back at 0.
    EXPECT_EQ(wrong_clicks(3, 0.1), tones({0, 0, 1}));
    game.click_layer(*level, "cup");
    EXPECT_EQ(wrong_clicks(1, 0.1), tones({0}));

    // Covered, the level keeps its counter: it falls only while the level is active.
    EXPECT_EQ(wrong_clicks(3, 0.1), tones({0, 1, 2}));
    // Eight seconds under another level, longer than the four-second pause that let the counter
    // fall above, leave it where it was; after the pop the next tone is still above 0.
    game.push(game.make_level());
    game.m_game.run_for(8.0);
    game.m_game.screens_manager().pop_screen();
    game.m_game.settle();
    const std::vector<std::string> after = wrong_clicks(1, 0.1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after.front(), "error_0.ogg");
}

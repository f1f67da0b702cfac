/*
 * Tests for the cutscene screen, CommonScenarioScreen, each run through a GameHarness started at
 * the main menu. The helpers build a description and push the cutscene with a fade over the top
 * screen. Its end function counts its calls and pops it, so each test can check that the end ran
 * exactly once. The tests then drive frames, clicks and keys through the harness. They read shared
 * state afterwards: the harness's music stack and sounds, the game screen's journal entries, the
 * screens manager's stack and the resource caches, seen through weak pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/ChapterScript.h"
#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/CommonScenarioScreen.h"
#include "ho_game/menus/ScenarioDescription.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseMusicTheme.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/ScreenEntry.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::base_game::AnimationInstance;
using kq::ho_game::CommonScenarioScreen;
using kq::ho_game::GameScreen;
using kq::ho_game::ScenarioDescription;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

// The edits pass to the harness unchanged; AQuickSkip passes one that rewrites an animation as it
// loads, and every other test passes none.
GameHarness::Settings cutscene_settings(std::vector<GameHarness::ResourceEdit> edits = {})
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}, {"config", "system.custom_cursors", "false"}};
    settings.player = L"Player";
    settings.resource_edits = std::move(edits);
    return settings;
}

// A description of one or two parts over generated layouts and animations.
ScenarioDescription description(const std::string& layout, bool two_parts, bool waits, const std::string& music,
                                const std::string& journal_key)
{
    // The layout name also names the first animation. The second layout and animation are both
    // "cutscene10_1" for two parts, or both empty for one. The cutscene music is always
    // "cutscene_0.ogg", so a first music of "room_0.ogg" shows on the stack as
    // "room_0.ogg+cutscene_0.ogg".
    ScenarioDescription made(layout, layout, two_parts ? "cutscene10_1" : "", two_parts ? "cutscene10_1" : "",
                             music, "cutscene_0.ogg", journal_key);
    // Only a waiting cutscene has a continue button; without one, the end runs as soon as the
    // animation is over.
    made.m_has_continue_button = waits;
    return made;
}

// Pushed with a fade over what is on top, as the game's replace shows it;
// its end function counts and pops it, as the game's would replace it.
std::shared_ptr<CommonScenarioScreen> push_cutscene(GameHarness& game, const ScenarioDescription& made, int& ends)
{
    GameScreen& screen = game.game_screen();
    // The lambda keeps game and ends by reference, so both must outlive the cutscene's last end
    // call; each test declares them before pushing.
    auto cutscene = std::make_shared<CommonScenarioScreen>(screen.context(), made.m_layout, &screen, made,
                                                           [&game, &ends] {
                                                               ++ends;
                                                               game.screens_manager().pop_screen();
                                                           });
    game.screens_manager().push_screen(cutscene, kq::base_game::sat_fade, false);
    return cutscene;
}

// Compares by pointer, so it stays true until the pop's fade-out has removed this very screen;
// run_until uses it to wait for that removal.
bool on_stack(const GameHarness& game, const std::shared_ptr<CommonScenarioScreen>& cutscene)
{
    for (const auto& entry : game.screens_manager().screens()) {
        if (entry.screen == cutscene) {
            return true;
        }
    }
    return false;
}

bool visible(const GameHarness& game, const std::string& path)
{
    // A missing control also reads as not visible, so the tests use find to tell a missing
    // continue button from a hidden one.
    const auto control = game.find(path);
    return control && control->m_visible;
}

// The visibility of the screen's layers of that name, in child order (one per layout).
std::vector<bool> layers_shown(const CommonScenarioScreen& screen, const std::string& name)
{
    std::vector<bool> shown;
    for (const auto& child : screen.children()) {
        if (child->m_name == name) {
            shown.push_back(child->m_visible);
        }
    }
    return shown;
}

// Returns long because std::count returns the iterator's difference type.
long count_of(const Names& names, const std::string& name)
{
    return std::count(names.begin(), names.end(), name);
}

enum class Ending
{
    // Its own end, and its continue button when it waits for one.
    end,
    // Clicks the skip button while the first part's animation is still playing.
    skip_first,
    // Clicks the skip button once the second part's animation plays; only meaningful for two
    // parts.
    skip_second,
    // Presses escape once the continue button shows; only meaningful for a waiting cutscene.
    escape_waiting,
};

// Used only to label SCOPED_TRACE output; the empty string after the switch is returned only for a
// value outside the enum.
const char* name_of(Ending ending)
{
    switch (ending) {
    case Ending::end:
        return "end";
    case Ending::skip_first:
        return "skip in part 1";
    case Ending::skip_second:
        return "skip in part 2";
    case Ending::escape_waiting:
        return "escape while waiting";
    }
    return "";
}

} // namespace

// Every way a cutscene of one or two parts, with or without its continue
// button, music and journal key, can end: the end function runs once, the
// click sounds once, the animations stop and the fade runs back; the
// journal entry comes once as the cutscene shows, even when skipped; the
// music pair is pushed and popped once (nothing without a first music); and
// once it has gone its layouts and animations leave the caches. Escape
// during the fade-in does nothing.
TEST(Cutscene, EachWayOfEndingFinishesOnce)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings()));
    GameScreen& screen = game.game_screen();
    int row = 0;
    // 2 × 2 × 2 × 4 = 32 combinations, less the 4 one-part skip_second rows and the 4 non-waiting
    // escape rows, leave 24 rows.
    for (const bool two_parts : {false, true}) {
        for (const bool waits : {false, true}) {
            for (const bool music : {false, true}) {
                for (const Ending ending : {Ending::end, Ending::skip_first, Ending::skip_second, Ending::escape_waiting}) {
                    if ((ending == Ending::skip_second && !two_parts) || (ending == Ending::escape_waiting && !waits)) {
                        continue;
                    }
                    // Another generated layout each time, so its unloading shows.
                    const std::string layout = "cutscene" + std::to_string(1 + row % 9);
                    const std::string key = row % 2 == 0 ? "grail" : "";
                    ++row;
                    SCOPED_TRACE(layout + (two_parts ? ", two parts" : ", one part") +
                                 (waits ? ", continue" : "") + (music ? ", music" : "") +
                                 (key.empty() ? "" : ", key") + ", " + name_of(ending));
                    const ScenarioDescription made = description(layout, two_parts, waits,
                                                                 music ? "room_0.ogg" : "", key);
                    // Snapshots so that each expectation is relative to whatever state the earlier
                    // rows left behind.
                    const Names music_before = game.music();
                    const long entries_before = count_of(screen.m_journal_entries, "grail");
                    int ends = 0;
                    auto cutscene = push_cutscene(game, made, ends);
                    // Weak pointers observe the layout, animation and texture without keeping them
                    // alive, so their expiry at the end proves the caches let them go.
                    std::weak_ptr<kq::base_game::LevelDesc> first_layout = kq::base_game::get_level_desc(layout);
                    std::weak_ptr<kq::base_game::Animation> first_animation =
                        kq::base_game::get_layered_animation(layout);
                    ASSERT_FALSE(first_layout.expired());
                    std::weak_ptr<kq::resource_manager::BaseResource> first_texture =
                        kq::resource_manager::ResourceContextManager::current()->get_resource(
                            kq::resource_manager::ResourceID("rt_texture", layout + "_background.png", 0));
                    ASSERT_FALSE(first_texture.expired());
                    std::shared_ptr<AnimationInstance> first = cutscene->find_animation(layout);
                    std::shared_ptr<AnimationInstance> second = cutscene->find_animation("cutscene10_1");
                    std::shared_ptr<AnimationInstance> fade = cutscene->find_animation("fade");
                    ASSERT_TRUE(first && fade);
                    // Asserts that the "cutscene10_1" instance exists exactly when two parts were
                    // asked for.
                    ASSERT_EQ(second != nullptr, two_parts);

                    // After one frame the change of screens is still running, so the escape below
                    // lands during the fade-in and must not finish the cutscene.
                    game.step();
                    ASSERT_TRUE(game.screens_manager().is_changing());
                    game.key(kq::user_interface::uim_escape);
                    EXPECT_FALSE(cutscene->is_finished());
                    // The journal entry is already counted here, before the fade-in settles, so it
                    // comes as the cutscene shows rather than as it ends.
                    EXPECT_EQ(count_of(screen.m_journal_entries, "grail"), entries_before + (key.empty() ? 0 : 1));
                    if (!key.empty()) {
                        EXPECT_EQ(screen.m_active_journal_entry, "grail");
                    }
                    Names expected_music = music_before;
                    // The combined pair goes on the front, the top of the stack, above everything
                    // that was there before.
                    if (music) {
                        expected_music.insert(expected_music.begin(), "room_0.ogg+cutscene_0.ogg");
                    }
                    EXPECT_EQ(game.music(), expected_music);
                    EXPECT_TRUE(fade->m_is_playing);
                    EXPECT_FALSE(fade->m_is_reversed);
                    EXPECT_TRUE(visible(game, layout + "/skip_it -n"));
                    EXPECT_EQ(game.find(layout + "/continue -n") != nullptr, waits);
                    EXPECT_FALSE(visible(game, layout + "/continue -n"));
                    // Settling ends the fade-in; take_sounds then empties the record so the single
                    // click sound checked below belongs to the ending.
                    ASSERT_TRUE(game.settle());
                    EXPECT_EQ(game.cursor(), "default.cur");
                    game.take_sounds();

                    const std::string waiting_path = layout + "/continue -n";
                    switch (ending) {
                    case Ending::end:
                        if (waits) {
                            ASSERT_TRUE(game.run_until([&] { return visible(game, waiting_path); }, 10.0));
                            EXPECT_FALSE(visible(game, layout + "/skip_it -n"));
                            // It holds its last frame until the click.
                            game.run_for(1.0, 0.1);
                            EXPECT_EQ(ends, 0);
                            ASSERT_TRUE(game.click(waiting_path));
                        } else {
                            ASSERT_TRUE(game.run_until([&] { return ends > 0; }, 10.0));
                        }
                        if (two_parts) {
                            // Reaching the end of a two-part cutscene has switched its background
                            // from the first layout to the second.
                            EXPECT_EQ(layers_shown(*cutscene, "background"), (std::vector<bool>{false, true}));
                        }
                        break;
                    case Ending::skip_first:
                        // Half a second in, the first part is still playing, so the skip
                        // interrupts it mid-part.
                        game.run_for(0.5, 0.1);
                        EXPECT_TRUE(first->m_is_playing);
                        ASSERT_TRUE(game.click(layout + "/skip_it -n"));
                        break;
                    case Ending::skip_second:
                        ASSERT_TRUE(game.run_until([&] { return second->m_is_playing; }, 10.0));
                        EXPECT_EQ(layers_shown(*cutscene, "background"), (std::vector<bool>{false, true}));
                        ASSERT_TRUE(game.click(layout + "/skip_it -n"));
                        break;
                    case Ending::escape_waiting:
                        ASSERT_TRUE(game.run_until([&] { return visible(game, waiting_path); }, 10.0));
                        game.key(kq::user_interface::uim_escape);
                        break;
                    }
                    // Checks shared by every ending: one end call, one click sound (even for
                    // escape), both animations stopped and the fade now running in reverse.
                    EXPECT_EQ(ends, 1);
                    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
                    EXPECT_FALSE(first->m_is_playing);
                    if (second) {
                        EXPECT_FALSE(second->m_is_playing);
                    }
                    EXPECT_TRUE(fade->m_is_reversed);
                    EXPECT_TRUE(fade->m_is_playing);

                    ASSERT_TRUE(game.run_until([&] { return !on_stack(game, cutscene); }, 5.0));
                    // Another second after the pop catches any late second end call, stray sound
                    // or leftover music entry.
                    game.run_for(1.0, 0.1);
                    EXPECT_EQ(ends, 1);
                    EXPECT_EQ(game.sounds(), Names{});
                    EXPECT_EQ(game.music(), music_before);
                    EXPECT_EQ(count_of(screen.m_journal_entries, "grail"), entries_before + (key.empty() ? 0 : 1));
                    // The test's own strong references to the screen and its animation instances
                    // are dropped first; otherwise they could hold the cached resources alive and
                    // the expiry checks could not pass.
                    cutscene.reset();
                    first.reset();
                    second.reset();
                    fade.reset();
                    EXPECT_TRUE(first_layout.expired());
                    EXPECT_TRUE(first_texture.expired());
                    EXPECT_TRUE(first_animation.expired());
                }
            }
        }
    }
}

// Music files the data lacks are no sound: the pair needs both, one present
// plays alone, looped; neither pushes nothing, and hiding pops only what was
// pushed. A second showing builds and pushes nothing more.
TEST(Cutscene, MissingMusicIsSilentAndTheStackStaysBalanced)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings()));
    struct Row
    {
        const char* first;
        const char* second;
        Names pushed;
    };
    // Names with "nowhere" are not in the data. A pair needs both files; one present file plays
    // alone; two missing files push nothing.
    const Row rows[] = {
        {"nowhere_0.ogg", "cutscene_0.ogg", {"cutscene_0.ogg"}},
        {"room_0.ogg", "nowhere_1.ogg", {"room_0.ogg"}},
        {"room_0.ogg", "", {"room_0.ogg"}},
        {"nowhere_0.ogg", "nowhere_1.ogg", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " and " + row.second);
        const Names before = game.music();
        // This six-argument form is used here only with false in the third place; the test expects
        // no second part from it.
        ScenarioDescription made("cutscene4", "cutscene4", false, row.first, row.second, "");
        int ends = 0;
        auto cutscene = push_cutscene(game, made, ends);
        // The pushed entries sit above the stack as it was before.
        Names expected = row.pushed;
        expected.insert(expected.end(), before.begin(), before.end());
        EXPECT_EQ(game.music(), expected);
        if (!row.pushed.empty()) {
            const auto themes = kq::base_game::MusicThemeManager::instance().themes();
            // The last theme the manager lists is expected to be a plain single theme, looped.
            const auto simple = std::dynamic_pointer_cast<kq::base_game::SimpleMusicTheme>(themes.back());
            ASSERT_TRUE(simple);
            EXPECT_TRUE(simple->m_is_looped);
        }
        ASSERT_TRUE(game.settle());
        // A second on_show_begin after settling must build no new children and push no more music.
        const size_t children = cutscene->children().size();
        cutscene->on_show_begin();
        EXPECT_EQ(cutscene->children().size(), children);
        EXPECT_EQ(game.music(), expected);
        // Escape after the fade-in ends the cutscene. The music then returns to before, which also
        // covers the last row, where nothing was pushed and so nothing may be popped.
        game.key(kq::user_interface::uim_escape);
        ASSERT_TRUE(game.run_until([&] { return !on_stack(game, cutscene); }, 5.0));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(game.music(), before);
    }
}

// A layout or animation that the data lacks is the engine exception naming
// it, not a null pointer; one name of the second pair alone is no second part.
TEST(Cutscene, MissingContentIsNamedAndAHalfSecondPairIsNoSecondPart)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings()));
    GameScreen& screen = game.game_screen();
    const Names music_before = game.music();
    // Builds the screen without pushing it and with no end function, then calls on_show_begin
    // directly. It returns the formatted kq::Exception message, or "no exception". Any other
    // exception escapes and fails the test.
    const auto failure_of = [&](const ScenarioDescription& made) -> std::string {
        auto cutscene = std::make_shared<CommonScenarioScreen>(screen.context(), made.m_layout, &screen, made, nullptr);
        try {
            cutscene->on_show_begin();
        } catch (const kq::Exception& e) {
            return e.message().format();
        }
        return "no exception";
    };
    const std::string no_layout = failure_of(ScenarioDescription("cutscene99", "cutscene1", false, "", "", ""));
    EXPECT_NE(no_layout.find("cutscene99"), std::string::npos) << no_layout;
    const std::string no_animation = failure_of(ScenarioDescription("cutscene1", "cutscene99", false, "", "", ""));
    EXPECT_NE(no_animation.find("cutscene99"), std::string::npos) << no_animation;
    // The second layout exists but its animation does not, so the message must name the animation.
    ScenarioDescription second_missing("cutscene1", "cutscene1", "cutscene10_1", "cutscene99", "", "", "");
    const std::string no_second = failure_of(second_missing);
    EXPECT_NE(no_second.find("cutscene99"), std::string::npos) << no_second;
    // Nothing it played went on the music stack.
    EXPECT_EQ(game.music(), music_before);

    for (const bool layout_only : {true, false}) {
        SCOPED_TRACE(layout_only ? "second layout alone" : "second animation alone");
        // Only one name of the second pair is set, so the cutscene must treat itself as one part
        // and run on its first layout alone.
        ScenarioDescription half("cutscene5", "cutscene5", layout_only ? "cutscene10_1" : "",
                                 layout_only ? "" : "cutscene10_1", "", "", "");
        half.m_has_continue_button = false;
        int ends = 0;
        auto cutscene = push_cutscene(game, half, ends);
        EXPECT_FALSE(cutscene->has_second_part());
        EXPECT_FALSE(game.find("cutscene5/background") == nullptr);
        ASSERT_TRUE(game.run_until([&] { return ends > 0; }, 10.0));
        ASSERT_TRUE(game.run_until([&] { return !on_stack(game, cutscene); }, 5.0));
        EXPECT_EQ(ends, 1);
    }
}

// Escape in the cutscene's first active frame, before its queued start has
// run, with a first part shorter than the change of screens: the part never
// starts, the end function runs once and the screen it brought stays.
TEST(Cutscene, AQuickSkipEndsOnceAndTheNextScreenStays)
{
    // Moves cutscene2's "default_end" marker to 0.05 s, shorter than the change of screens, so the
    // part could finish during the fade-in. Every other resource is returned untouched; the marker
    // is changed in place on the loaded animation.
    const auto shortened = [](const kq::resource_manager::ResourceID& id,
                              std::shared_ptr<kq::resource_manager::BaseResource> loaded)
        -> std::shared_ptr<kq::resource_manager::BaseResource> {
        if (id.m_name == "cutscene2") {
            if (auto animation = std::dynamic_pointer_cast<kq::base_game::Animation>(loaded)) {
                for (auto& marker : animation->m_markers) {
                    if (marker.second == "default_end") {
                        marker.first = 0.05f;
                    }
                }
            }
        }
        return loaded;
    };
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings({{"rt_layered_animation", shortened}})));
    GameScreen& screen = game.game_screen();
    int ends = 0;
    auto next = std::make_shared<kq::base_game::BaseScreenControl>("next screen", screen.context());
    const ScenarioDescription made("cutscene2", "cutscene2", false, "street_0.ogg", "cutscene_1.ogg", "ferrandi");
    // This end function replaces the top screen with next, so a second end call would start
    // another replace and could disturb next.
    auto cutscene = std::make_shared<CommonScenarioScreen>(screen.context(), "cutscene2", &screen, made, [&] {
        ++ends;
        game.screens_manager().replace_screen(next, kq::base_game::sat_fade, false);
    });
    game.screens_manager().push_screen(cutscene, kq::base_game::sat_fade, false);
    // Escape is pressed in the first frame where the cutscene is active.
    ASSERT_TRUE(game.run_until([&] { return cutscene->m_is_active; }, 5.0));
    game.key(kq::user_interface::uim_escape);
    EXPECT_EQ(ends, 1);
    game.run_for(2.0);
    EXPECT_EQ(ends, 1);
    // A time of zero shows the first part never started, even after two seconds of frames.
    EXPECT_EQ(cutscene->find_animation("cutscene2")->m_time, 0.0f);
    EXPECT_EQ(game.screens().front(), "next screen");
    // The journal entry still came once, though the cutscene was skipped at once.
    EXPECT_EQ(count_of(screen.m_journal_entries, "ferrandi"), 1);
}

namespace {

// Throws with the layer's name, so a renamed or missing layer fails the test clearly instead of
// handing back a reference to nothing.
const kq::base_game::LevelDescItem& item_of(const kq::base_game::LevelDesc& layout, const std::string& name)
{
    for (const auto& item : layout.m_items) {
        if (item.m_name == name) {
            return item;
        }
    }
    throw std::runtime_error("no layer " + name);
}

} // namespace

// The chapter's first cutscene one second into its animation: the fade from
// black is over, the figure rests in the middle of its crossing, the caption
// has faded in and the skip button waits; its rollover does not show.
TEST(Cutscene, TheFirstCutsceneAtOneSecondDrawsAsGenerated)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings()));
    GameScreen& screen = game.game_screen();
    // build_chapters fills m_chapter_scenarios; "chapter_0" holds the first chapter's cutscene,
    // whose animation is "cutscene1".
    screen.build_chapters();
    const ScenarioDescription made = screen.m_chapter_scenarios.at("chapter_0");
    int ends = 0;
    auto cutscene = push_cutscene(game, made, ends);
    const auto first = cutscene->find_animation("cutscene1");
    ASSERT_TRUE(game.run_until([&] { return first->m_time >= 1.0f; }, 5.0));
    // The bound of 1.1 keeps the frame within a tenth of a second of the one-second mark the
    // expected picture describes.
    ASSERT_LT(first->m_time, 1.1f);

    const auto layout = kq::base_game::get_level_desc("cutscene1");
    const auto skip = kq::base_game::get_level_desc("skip_it_cutscene");
    ASSERT_TRUE(layout && skip);
    // The expected picture starts as a 1024 × 768 field of one colour. Layers are painted in
    // drawing order, each over the last: background, the figure moved 300 pixels right, caption,
    // then the skip button. No fade layer and no rollover are painted.
    kq::test_support::Picture expected{1024, 768, std::vector<uint32_t>(1024 * 768, 0xFF000000u)};
    kq::test_support::paint_layer(expected, item_of(*layout, "background"));
    kq::test_support::paint_layer(expected, item_of(*layout, "figure"), 300, 0);
    kq::test_support::paint_layer(expected, item_of(*layout, "caption"));
    kq::test_support::paint_layer(expected, item_of(*skip, "skip_it -n"));
    game.expect_same_picture(expected, "cutscene1 at 1 s");
    EXPECT_EQ(ends, 0);
}

// Every cutscene the chapter table can play finds its layouts, its
// animations (with the marker the first part stops at) and its music in the
// generated data, and so do the buttons and the fade all of them use.
TEST(Cutscene, EveryDescriptionFindsItsFiles)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(cutscene_settings()));
    GameScreen& screen = game.game_screen();
    screen.build_chapters();
    std::vector<ScenarioDescription> all;
    for (const auto& intro : screen.m_chapter_scenarios) {
        all.push_back(intro.second);
    }
    // Chapters 0 to 4 are read; together with the chapter intros they must give exactly 24
    // descriptions.
    for (int chapter = 0; chapter < 5; ++chapter) {
        for (const auto& row : kq::ho_game::ChapterScript::chapter(chapter).m_cutscenes) {
            all.push_back(row.m_description);
        }
    }
    ASSERT_EQ(all.size(), 24u);
    for (const ScenarioDescription& made : all) {
        SCOPED_TRACE(made.m_layout);
        EXPECT_TRUE(kq::base_game::get_level_desc(made.m_layout));
        const auto animation = kq::base_game::get_layered_animation(made.m_animation);
        ASSERT_TRUE(animation);
        // The first part stops at "default_end", so every first animation needs that marker.
        EXPECT_TRUE(animation->has_marker("default_end"));
        // A second pair is checked only when a second layout is named.
        if (!made.m_second_layout.empty()) {
            EXPECT_TRUE(kq::base_game::get_level_desc(made.m_second_layout));
            EXPECT_TRUE(kq::base_game::get_layered_animation(made.m_second_animation));
        }
        for (const std::string& music : {made.m_music_after, made.m_cutscene_music}) {
            // The Terminal scene brings its own music.
            if (music != "terminal_0.ogg") {
                EXPECT_TRUE(kq::base_game::find_streamed_sound_2d(music)) << music;
            }
        }
    }
    for (const char* layout : {"continue_button", "skip_it_cutscene"}) {
        EXPECT_TRUE(kq::base_game::get_level_desc(layout)) << layout;
    }
    // Every cutscene's fade uses "fade_to_black", so its "control" track must exist.
    const auto fade = kq::base_game::get_layered_animation("fade_to_black");
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->find_track("control"));
}

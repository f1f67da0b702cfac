/*
 * Drives the help screen and the tutorial prompt through a harnessed game. A helper starts the
 * game at the main menu. Help is opened either by clicking the menu's help button or by building a
 * HelpScreen for a topic list and opening it as a sub screen of the main menu. Another helper
 * reads back which topics are showing. The tests cover topic switching, demonstration restarts,
 * the "next" chain through a level's topic list, the prompt's writes to the game screen's help
 * flags, and a help layout edited to lack its demonstration area and one button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/user_interface/CheckboxControl.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::ho_game::HelpScreen;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

// These are the seven topics with a "<topic> -n" button in the help layout, and the tests click
// them in this order.
const Names topics = {"scrolling", "visibility", "tickets", "puzzles", "photos", "diff", "dna"};

bool at_main_menu(GameHarness& game, GameHarness::Settings settings)
{
    // Assigning options replaces any options the caller passed, so the splash is always skipped.
    // The start succeeds only if "Main Menu" reaches the top within 30 seconds and settle then
    // returns true.
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    return game.start(std::move(settings)) &&
           game.run_until([&] { return game.screens().front() == "Main Menu"; }, 30.0) && game.settle();
}

// The topics whose text is shown, and whose demonstration is shown and playing.
Names shown(const HelpScreen& help)
{
    Names names;
    for (const auto& [name, controls] : help.topics()) {
        const auto& [demonstration, text] = controls;
        // A topic with a null demonstration counts as playing, so its visible text is enough to
        // list it. In the third test every demonstration is null, and "scrolling" is listed by its
        // text alone.
        const bool playing = !demonstration ||
                             (demonstration->m_visible && demonstration->m_animation->m_is_playing);
        if (text->m_visible && playing) {
            names.push_back(name);
        }
        // When the demonstration and the text differ in visibility, an extra "(half)" entry is
        // added. A half-shown topic then fails the equality checks instead of passing unnoticed.
        if (demonstration && demonstration->m_visible != text->m_visible) {
            names.push_back(name + " (half)");
        }
    }
    return names;
}

bool next_shown(GameHarness& game)
{
    // The result is true only when both the normal and the rollover layers are visible.
    // EXPECT_FALSE therefore passes as soon as either one is hidden.
    return game.find("Help Screen/next -n")->m_visible && game.find("Help Screen/next -r")->m_visible;
}

std::shared_ptr<HelpScreen> open_help(GameHarness& game, const Names& list)
{
    // The topic list is set before the screen is opened, so the frame opens it with that list
    // already in place.
    auto help = std::make_shared<HelpScreen>(&game.game_screen());
    help->show_topic(list);
    kq::ho_game::MenuFrame::open_sub_screen(*game.game_screen().m_main_menu_screen, help);
    game.settle();
    return help;
}

} // namespace

// Opened from the menu: "scrolling", no "next" or "prev"; each topic button
// switches to its topic with its demonstration from the start; close
// returns to the menu. The demonstrations carry their " -t" layers.
// Opened for a level's topics, "next" leads through them.
TEST(Help, TheTopicButtonsSwitchTopicsAndNextLeadsThroughALevelsTopics)
{
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, {}));
    game.take_sounds();
    ASSERT_TRUE(game.click("Main Menu/help -n"));
    ASSERT_TRUE(game.settle());
    // Help stacks above the menu rather than replacing it, and its entry enters with a fade.
    ASSERT_EQ(game.screens(), (Names{"Help Screen", "Main Menu", "game screen"}));
    EXPECT_EQ(game.screens_manager().screens().front().type, kq::base_game::sat_fade);
    const auto help = std::dynamic_pointer_cast<HelpScreen>(game.screens_manager().screens().front().screen);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->m_width, 1024.0f);
    EXPECT_EQ(help->m_height, 768.0f);
    // The take_sounds call before the click emptied the queue, so only the help button's click
    // should remain.
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(shown(*help), Names{"scrolling"});
    for (const char* name : {"next -n", "next -r", "prev -n", "prev -r"}) {
        EXPECT_FALSE(game.find(std::string("Help Screen/") + name)->m_visible) << name;
    }
    // Rollovers by the " -n" cut.
    const auto rollover = std::dynamic_pointer_cast<kq::base_game::AnimatedControl>(game.find("Help Screen/close -r"));
    ASSERT_TRUE(rollover);
    EXPECT_TRUE(rollover->m_animation);
    // A carried pointer: it stays where the layout put it, on a carrier that draws nothing.
    const auto carrier = game.find("Help Screen/scrollable_help_screen_0/pointer");
    const auto pointer = game.find("Help Screen/scrollable_help_screen_0/pointer -t");
    ASSERT_TRUE(carrier && pointer);
    EXPECT_EQ(pointer->parent(), carrier.get());
    EXPECT_FALSE(carrier->renderable());
    // e41 and e42 are the translation entries, so zero means the pointer sits at its carrier's
    // origin.
    EXPECT_EQ(pointer->local_transform().e41, 0.0f);
    EXPECT_EQ(pointer->local_transform().e42, 0.0f);
    const auto note = game.find("Help Screen/scrollable_help_screen_text_1/note -t");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->parent()->m_name, "note");

    game.run_for(1.0);
    const auto scrolling = help->topics().at("scrolling").first->m_animation;
    // After one second the scrolling demonstration's time is past 0.5, which shows it began
    // playing as soon as help opened.
    EXPECT_GT(scrolling->m_time, 0.5f);
    for (const std::string& topic : topics) {
        SCOPED_TRACE(topic);
        ASSERT_TRUE(game.click("Help Screen/" + topic + " -n"));
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        EXPECT_EQ(shown(*help), Names{topic});
        // Each click rewinds the chosen topic's demonstration to at most 0.02. The following
        // run_for(0.3) lets it advance, so a missing rewind would show up on the next click.
        EXPECT_LE(help->topics().at(topic).first->m_animation->m_time, 0.02f);
        game.run_for(0.3);
    }
    // Switching away stopped scrolling. Clicking its button again must rewind it even though it is
    // no longer playing.
    EXPECT_FALSE(scrolling->m_is_playing);
    ASSERT_TRUE(game.click("Help Screen/scrolling -n"));
    EXPECT_LE(scrolling->m_time, 0.02f);
    EXPECT_FALSE(next_shown(game));

    game.take_sounds();
    ASSERT_TRUE(game.click("Help Screen/close -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));

    // A level's topics: the first shown with "next", which leads through the
    // others and hides when all were seen; a listed topic clicked first
    // counts as seen.
    {
        // With the list {"puzzles", "photos"}, "puzzles" is shown first with "next" visible. One
        // "next" reaches "photos", the last unseen topic, so "next" hides.
        const auto help = open_help(game, {"puzzles", "photos"});
        EXPECT_EQ(shown(*help), Names{"puzzles"});
        EXPECT_TRUE(next_shown(game));
        game.take_sounds();
        ASSERT_TRUE(game.click("Help Screen/next -n"));
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        EXPECT_EQ(shown(*help), Names{"photos"});
        EXPECT_FALSE(next_shown(game));
        // Choosing a topic outside the list keeps "next" hidden.
        ASSERT_TRUE(game.click("Help Screen/dna -n"));
        EXPECT_EQ(shown(*help), Names{"dna"});
        EXPECT_FALSE(next_shown(game));
        ASSERT_TRUE(game.click("Help Screen/close -n"));
        ASSERT_TRUE(game.settle());
    }
    {
        const auto help = open_help(game, {"puzzles", "photos"});
        // Clicking the listed "photos" first marks it as seen. The direct next_topic call then
        // finds nothing left and leaves "photos" showing.
        ASSERT_TRUE(game.click("Help Screen/photos -n"));
        EXPECT_EQ(shown(*help), Names{"photos"});
        EXPECT_FALSE(next_shown(game));
        help->next_topic();
        EXPECT_EQ(shown(*help), Names{"photos"});
        ASSERT_TRUE(game.click("Help Screen/close -n"));
        ASSERT_TRUE(game.settle());
    }
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
}

// The prompt's answer sets whether the help shows (yes) and whether to ask
// again (the box unticked), before its answer callback.
TEST(Help, ThePromptsAnswerAndBoxSetTheHelpFlags)
{
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, {}));
    kq::ho_game::GameScreen& screen = game.game_screen();
    struct Case
    {
        const char* answer;
        bool tick;
        bool help_screen;
        bool ask_again;
    };
    // The answer alone decides help_screen. Ticking the box turns ask_again off.
    const Case cases[] = {
        {"yes -n", false, true, true},
        {"yes -n", true, true, false},
        {"no -n", false, false, true},
        {"no -n", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.tick ? ", ticked" : ", unticked"));
        // Both flags are preset to the opposite of the expected result, so each check proves the
        // prompt wrote them.
        screen.m_need_help_screen = !c.help_screen;
        screen.m_need_help_promt = !c.ask_again;
        auto prompt = std::make_shared<kq::ho_game::TutorialPromtDialogScreen>(&screen);
        std::vector<std::string> answers;
        prompt->set_answer_callback([&](bool yes) {
            // ", written" is appended only when the flag already equals the answer as the callback
            // runs, which shows the flag is set before the callback.
            answers.push_back(std::string(yes ? "yes" : "no") + (screen.m_need_help_screen == yes ? ", written" : ""));
        });
        const auto box = prompt->ask_again_box();
        EXPECT_FALSE(box->checked());
        EXPECT_EQ(box->m_width, 50.0f);
        EXPECT_EQ(box->m_height, 48.0f);
        game.screens_manager().push_screen(prompt, kq::base_game::sat_fade, false);
        ASSERT_TRUE(game.settle());
        if (c.tick) {
            int32_t x = 0;
            int32_t y = 0;
            kq::test_support::centre_of(*box, x, y);
            // The box is 50 wide, so a centre at 640 + 25 places its left edge at x 640.
            EXPECT_EQ(x, 640 + 25);
            game.click_at(x, y);
            EXPECT_TRUE(box->checked());
        }
        ASSERT_TRUE(game.click(std::string("Yes No Dialog/") + c.answer));
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(screen.m_need_help_screen, c.help_screen);
        EXPECT_EQ(screen.m_need_help_promt, c.ask_again);
        EXPECT_EQ(answers, Names{std::string(c.help_screen ? "yes" : "no") + ", written"});
        EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    }
}

// Without the "animation" area or a topic's button the help still opens:
// the topics show their text, the other buttons work; an empty list shows
// nothing new.
TEST(Help, WithoutTheAreaOrATopicsButtonTheRestWorks)
{
    GameHarness::Settings settings;
    // The edit sees every loaded rt_level_desc resource but returns anything other than the
    // LevelDesc named "help_file" unchanged.
    settings.resource_edits.push_back(
        {"rt_level_desc", [](const kq::resource_manager::ResourceID& id,
                             std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             const auto layout = std::dynamic_pointer_cast<kq::base_game::LevelDesc>(loaded);
             if (id.m_name != "help_file" || !layout) {
                 return loaded;
             }
             // The loaded layout is copied and the copy edited. The copy loses the "animation"
             // area and the "dna -n" button.
             auto edited = std::make_shared<kq::base_game::LevelDesc>(*layout);
             auto& items = edited->m_items;
             items.erase(std::remove_if(items.begin(), items.end(),
                                        [](const auto& item) {
                                            return item.m_name == "animation" || item.m_name == "dna -n";
                                        }),
                         items.end());
             return std::shared_ptr<kq::resource_manager::BaseResource>(edited);
         }});
    GameHarness game;
    ASSERT_TRUE(at_main_menu(game, settings));
    const auto help = open_help(game, {});
    EXPECT_EQ(game.screens().front(), "Help Screen");
    EXPECT_EQ(shown(*help), Names{"scrolling"});
    EXPECT_FALSE(next_shown(game));
    for (const std::string& topic : topics) {
        // With the area removed, every topic's demonstration pointer is null.
        EXPECT_FALSE(help->topics().at(topic).first) << topic;
    }
    EXPECT_FALSE(game.find("Help Screen/dna -n"));
    ASSERT_TRUE(game.click("Help Screen/diff -n"));
    EXPECT_EQ(shown(*help), Names{"diff"});
    // select_topic still reaches "dna" although its button is gone.
    help->select_topic("dna");
    EXPECT_EQ(shown(*help), Names{"dna"});
    // An empty list clears topic_list but leaves the current topic showing.
    help->show_topic({});
    EXPECT_EQ(shown(*help), Names{"dna"});
    EXPECT_TRUE(help->topic_list().empty());
    ASSERT_TRUE(game.click("Help Screen/close -n"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
}

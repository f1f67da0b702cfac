#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OptionsProfilesGame.h"
#include "ho_game/menus/CreateNewProfileScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/Picture.h"

namespace {

using kq::ho_game::CreateNewProfileScreen;
using kq::ho_game::ProfilesScreen;
using kq::test_support::GameHarness;
using kq::test_support::ListOnDisk;
using kq::test_support::Names;
using kq::test_support::folder_files;
using kq::test_support::list_on_disk;
using kq::test_support::menu_settings;
using kq::test_support::profiles;
using kq::test_support::top_as;
using kq::test_support::WNames;

// The players Ann (from the start) and then each of the others, added as
// the new-player screen adds them, the last one current; saved.
void add_players(const WNames& names)
{
    for (const std::wstring& name : names) {
        profiles().add_profile(name);
    }
    kq::base_game::save_profiles(*kq::base_game::ProfilesManagerProvider::current());
}

ProfilesScreen* open_profiles(GameHarness& game)
{
    if (!game.click("Main Menu/change_profile -b") || !game.settle()) {
        return nullptr;
    }
    ProfilesScreen* screen = top_as<ProfilesScreen>(game);
    EXPECT_TRUE(screen) << ::testing::PrintToString(game.screens());
    return screen;
}

// The centres of a row's name and delete button, in window pixels.
void click_name(GameHarness& game, int32_t row)
{
    game.click_at(507, 287 + 48 * row);
}

void click_delete(GameHarness& game, int32_t row)
{
    game.click_at(695, 289 + 48 * row);
}

WNames shown(const ProfilesScreen& screen)
{
    WNames names;
    for (const auto& row : screen.rows()) {
        EXPECT_NE(row.cell->m_visible, row.empty_cell->m_visible);
        if (row.cell->m_visible) {
            names.push_back(row.name_label->text);
        }
    }
    return names;
}

} // namespace

// Five rows for 0, 1, 4 and 5 players: names first, free slots after. With
// five, create only clicks; with none it opens the new-player screen, which
// escape cannot leave. Escape does nothing to the list itself.
TEST(ProfilesScreen, RowsFollowThePlayersAndCreateStopsAtFive)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    const WNames all = {L"Eve", L"Dan", L"Cid", L"Bob", L"Ann"};
    for (const size_t count : {1u, 4u, 5u, 0u}) {
        SCOPED_TRACE(count);
        profiles().m_profile_names.assign(all.end() - static_cast<long>(count), all.end());
        ProfilesScreen* screen = open_profiles(game);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->rows().size(), 5u);
        EXPECT_EQ(shown(*screen), profiles().m_profile_names);
        game.key(kq::user_interface::uim_escape);
        game.run_for(0.5);
        EXPECT_EQ(game.screens().front(), "Profiles");

        game.take_sounds();
        ASSERT_TRUE(game.click("Profiles/create -n"));
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        ASSERT_TRUE(game.settle());
        if (count == 5) {
            EXPECT_EQ(game.screens().front(), "Profiles");
        } else {
            auto* create = top_as<CreateNewProfileScreen>(game);
            ASSERT_TRUE(create);
            EXPECT_EQ(create->can_cancel(), count > 0);
            game.key(kq::user_interface::uim_escape);
            ASSERT_TRUE(game.settle());
            EXPECT_EQ(game.screens().front(), count > 0 ? "Profiles" : "Create New Profile");
            if (count == 0) {
                ASSERT_TRUE(game.create_player(L"Zoe"));
                EXPECT_EQ(shown(*screen), WNames{L"Zoe"});
            }
        }
        // The test's own way out; a player picks a row.
        game.screens_manager().pop_screen();
        ASSERT_TRUE(game.settle());
    }
}

// Delete asks first: no changes nothing; yes on row 0 takes the current
// player's name only (the map and the file stay) and the others move up.
TEST(ProfilesScreen, DeleteAsksFirstAndTakesOnlyTheName)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    add_players({L"Bob"});
    ProfilesScreen* screen = open_profiles(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(*screen), (WNames{L"Bob", L"Ann"}));
    const auto files = folder_files(game);

    game.take_sounds();
    click_delete(game, 1);
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    ASSERT_EQ(game.screens().front(), "Yes No Dialog");
    ASSERT_TRUE(game.click("Yes No Dialog/no -n"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Profiles");
    EXPECT_EQ(shown(*screen), (WNames{L"Bob", L"Ann"}));
    EXPECT_EQ(folder_files(game), files);

    click_delete(game, 0);
    ASSERT_TRUE(game.settle());
    ASSERT_TRUE(game.click("Yes No Dialog/yes -n"));
    ASSERT_TRUE(game.settle());
    game.run_for(0.5);
    EXPECT_EQ(game.screens().front(), "Profiles");
    EXPECT_EQ(shown(*screen), WNames{L"Ann"});
    EXPECT_EQ(list_on_disk(game),
              (ListOnDisk{{"Ann"}, {{"Ann", "profile_0.profile"}, {"Bob", "profile_1.profile"}}, "2"}));
    EXPECT_TRUE(folder_files(game).count("profile_1.profile"));
}

// Deleting the only player opens the new-player screen once the question
// has gone; it cannot be cancelled, and the same name gets its old file back.
TEST(ProfilesScreen, DeletingTheOnlyPlayerAsksForANewOne)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    ProfilesScreen* screen = open_profiles(game);
    ASSERT_TRUE(screen);
    click_delete(game, 0);
    ASSERT_TRUE(game.settle());
    ASSERT_TRUE(game.click("Yes No Dialog/yes -n"));
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Create New Profile"; }, 5.0));
    EXPECT_EQ(game.screens(), (Names{"Create New Profile", "Profiles", "Main Menu", "game screen"}));
    EXPECT_EQ(shown(*screen), WNames{});
    EXPECT_EQ(list_on_disk(game), (ListOnDisk{{}, {{"Ann", "profile_0.profile"}}, "1"}));
    ASSERT_TRUE(game.settle());
    game.key(kq::user_interface::uim_escape);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Create New Profile");

    ASSERT_TRUE(game.create_player(L"Ann"));
    EXPECT_EQ(game.screens().front(), "Profiles");
    EXPECT_EQ(shown(*screen), WNames{L"Ann"});
    EXPECT_EQ(list_on_disk(game), (ListOnDisk{{"Ann"}, {{"Ann", "profile_0.profile"}}, "1"}));
}

// A row click is the way out: row 0 loads the current player again, row 3
// of four exchanges places with row 0; the list is saved and the menu
// shows the player.
TEST(ProfilesScreen, ChoosingARowMakesThatPlayerCurrent)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    add_players({L"Bob", L"Cid", L"Dan"});
    auto* menu = top_as<kq::ho_game::MainMenuScreen>(game);
    ASSERT_TRUE(menu);

    ASSERT_TRUE(open_profiles(game));
    game.game_screen().m_current_chapter_name = "not saved";
    game.take_sounds();
    click_name(game, 0);
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    EXPECT_EQ(game.game_screen().m_current_chapter_name, "");
    EXPECT_EQ(menu->player_name_label()->text, L"Dan");
    EXPECT_EQ(list_on_disk(game).names, (Names{"Dan", "Cid", "Bob", "Ann"}));

    ProfilesScreen* screen = open_profiles(game);
    ASSERT_TRUE(screen);
    click_name(game, 3);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
    EXPECT_EQ(menu->player_name_label()->text, L"Ann");
    EXPECT_EQ(list_on_disk(game),
              (ListOnDisk{{"Ann", "Cid", "Bob", "Dan"},
                          {{"Ann", "profile_0.profile"},
                           {"Bob", "profile_1.profile"},
                           {"Cid", "profile_2.profile"},
                           {"Dan", "profile_3.profile"}},
                          "4"}));
    screen = open_profiles(game);
    ASSERT_TRUE(screen);
    EXPECT_EQ(shown(*screen), (WNames{L"Ann", L"Cid", L"Bob", L"Dan"}));
}

// Hovering a name lights it, on the colour only, and leaving takes the light
// away; the name shows, opaque, throughout, and is the only copy drawn.
TEST(ProfilesScreen, HoveringANameHighlightsItsText)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    ProfilesScreen* screen = open_profiles(game);
    ASSERT_TRUE(screen);
    const auto& label = screen->rows()[0].name_label;
    const auto holder = label->parent();
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->m_enabled);
    EXPECT_EQ(label->text, L"Ann");
    size_t copies = 0;
    for (const auto& child : holder->parent()->children()) {
        const auto text = std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(child);
        copies += text && text->text == L"Ann" ? 1 : 0;
    }
    EXPECT_EQ(copies, 0u);

    const auto light = [&] { return label->world_additive_color().g; };
    EXPECT_EQ(label->world_color().a, 1.0f);
    EXPECT_EQ(light(), 0.0f);
    ASSERT_TRUE(game.hover("Profiles/cell/name"));
    game.run_for(0.6);
    EXPECT_EQ(label->world_color().a, 1.0f);
    EXPECT_GT(light(), 0.1f);
    ASSERT_TRUE(game.hover("Profiles/title"));
    game.run_for(0.6);
    EXPECT_EQ(label->world_color().a, 1.0f);
    EXPECT_EQ(light(), 0.0f);
    EXPECT_EQ(game.screens().front(), "Profiles");
}

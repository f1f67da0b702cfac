#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OptionsProfilesGame.h"
#include "ho_game/menus/CreateNewProfileScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/PlayerNameValidator.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/EditControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/Picture.h"

namespace {

using kq::ho_game::CreateNewProfileScreen;
using kq::test_support::GameHarness;
using kq::test_support::ListOnDisk;
using kq::test_support::Names;
using kq::test_support::folder_files;
using kq::test_support::list_on_disk;
using kq::test_support::menu_settings;
using kq::test_support::profiles;
using kq::test_support::top_as;
using kq::test_support::WNames;

// From the main menu through the profiles screen's create button, at rest.
CreateNewProfileScreen* open_new_profile(GameHarness& game)
{
    if (!game.click("Main Menu/change_profile -b") || !game.settle() || !game.click("Profiles/create -n") ||
        !game.settle()) {
        return nullptr;
    }
    auto* screen = top_as<CreateNewProfileScreen>(game);
    EXPECT_TRUE(screen) << ::testing::PrintToString(game.screens());
    return screen;
}

// Pixels of the frame's rectangle that differ from its most common colour:
// what is drawn over the ground.
size_t ink(const kq::test_support::Picture& frame, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    const kq::test_support::Picture part = kq::test_support::crop(frame, x, y, width, height);
    std::map<uint32_t, size_t> counts;
    for (const uint32_t pixel : part.m_pixels) {
        ++counts[pixel];
    }
    size_t ground = 0;
    for (const auto& [pixel, count] : counts) {
        ground = std::max(ground, count);
    }
    return part.m_pixels.size() - ground;
}

void clear_box(GameHarness& game, const CreateNewProfileScreen& screen)
{
    while (!screen.name_edit()->text().empty()) {
        game.key(kq::user_interface::uim_backspace);
    }
}

} // namespace

// The box: focused at once, 8 UTF-16 units at most ("é" is one), black text.
TEST(NewProfile, TheBoxTakesEightUnitsAndNoMore)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    CreateNewProfileScreen* screen = open_new_profile(game);
    ASSERT_TRUE(screen);
    const auto& box = screen->name_edit();
    EXPECT_EQ(game.game_screen().context()->focused_control(), box.get());
    EXPECT_EQ(box->text_color().a, 1.0f);
    EXPECT_EQ(box->text_color().r, 0.0f);
    ASSERT_TRUE(std::dynamic_pointer_cast<kq::ho_game::PlayerNameValidator>(box->m_validator));

    game.type(L"abcdefgh");
    EXPECT_EQ(box->text(), L"abcdefgh");
    game.type(L"i");
    EXPECT_EQ(box->text(), L"abcdefgh");
    clear_box(game, *screen);
    game.type(L"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    EXPECT_EQ(box->text().size(), 8u);
    game.type(L"a");
    EXPECT_EQ(box->text().size(), 8u);
}

// What ok does with the typed text: blanks (no-break spaces and what shows
// nothing included) alone nothing; an exact duplicate the notice, nothing
// written, the text kept; a name that differs in case a new player; spaces
// around a name trimmed.
// Return and the ok button do the same; ok makes no sound.
TEST(NewProfile, OkTrimsIgnoresBlanksAndNoticesDuplicates)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    CreateNewProfileScreen* screen = open_new_profile(game);
    ASSERT_TRUE(screen);
    const auto files = folder_files(game);

    // A soft hyphen alone is drawn as nothing: it counts as blank too.
    for (const std::wstring blank : {L"   ", L"\u00a0\u2007\u202f ", L" \u00ad"}) {
        clear_box(game, *screen);
        game.type(blank);
        game.take_sounds();
        game.key(kq::user_interface::uim_return);
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), "Create New Profile");
        EXPECT_EQ(game.take_sounds(), Names{});
    }

    clear_box(game, *screen);
    game.type(L" Ann ");
    ASSERT_TRUE(game.click("Create New Profile/ok -n"));
    ASSERT_TRUE(game.settle());
    ASSERT_EQ(game.screens().front(), "Ok Dialog");
    EXPECT_EQ(folder_files(game), files);
    EXPECT_EQ(profiles().m_profile_names, WNames{L"Ann"});
    ASSERT_TRUE(game.click("Ok Dialog/ok -n"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Create New Profile");
    EXPECT_EQ(screen->name_edit()->text(), L" Ann ");

    clear_box(game, *screen);
    game.type(L"ann");
    game.take_sounds();
    game.key(kq::user_interface::uim_return);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.take_sounds(), Names{});
    EXPECT_EQ(game.screens().front(), "Profiles");
    EXPECT_EQ(profiles().m_profile_names, (WNames{L"ann", L"Ann"}));

    screen = nullptr;
    ASSERT_TRUE(game.click("Profiles/create -n"));
    ASSERT_TRUE(game.settle());
    game.type(L"  Bea ");
    ASSERT_TRUE(game.click("Create New Profile/ok -n"));
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(list_on_disk(game),
              (ListOnDisk{{"Bea", "ann", "Ann"},
                          {{"Ann", "profile_0.profile"}, {"ann", "profile_1.profile"}, {"Bea", "profile_2.profile"}},
                          "3"}));
}

// Escape leaves only when the opener allows it, adding nothing.
TEST(NewProfile, EscapeLeavesOnlyWhenAllowed)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    ASSERT_TRUE(open_new_profile(game));
    game.type(L"Bob");
    game.key(kq::user_interface::uim_escape);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Profiles");
    EXPECT_EQ(profiles().m_profile_names, WNames{L"Ann"});

    auto* profiles_screen = top_as<kq::ho_game::ProfilesScreen>(game);
    ASSERT_TRUE(profiles_screen);
    kq::ho_game::MenuFrame::open_sub_screen(
        *profiles_screen, std::make_shared<CreateNewProfileScreen>(game.game_screen().context(), false));
    ASSERT_TRUE(game.settle());
    game.key(kq::user_interface::uim_escape);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Create New Profile");
}

// Names that look like paths, files or markup, or carry letters past ASCII,
// each get the next numbered file and touch no other; a second start reads
// them all back. The first is typed on a first start.
TEST(NewProfile, AnyNameGetsANumberedFileAndReadsBack)
{
    const WNames names = {L"../a", L"a:b", L".pm", L"<&\"'>", L"Zo\u00eb"};
    std::vector<std::pair<std::string, std::string>> saved;
    {
        GameHarness game;
        ASSERT_TRUE(game.start(menu_settings(L"")));
        ASSERT_TRUE(game.create_player(names[0]));
        ASSERT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
        auto before = folder_files(game);
        for (size_t i = 1; i < names.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(open_new_profile(game));
            ASSERT_TRUE(game.create_player(names[i]));
            const auto after = folder_files(game);
            const std::string file = "profile_" + std::to_string(i) + ".profile";
            EXPECT_EQ(after.size(), before.size() + 1);
            EXPECT_TRUE(after.count(file));
            for (const auto& [name, bytes] : before) {
                if (name != "default.pm") {
                    EXPECT_EQ(after.at(name), bytes) << name;
                }
            }
            before = after;
            game.screens_manager().pop_screen();
            ASSERT_TRUE(game.settle());
        }
        EXPECT_EQ(profiles().m_profile_names, WNames(names.rbegin(), names.rend()));
        for (const auto& [name, bytes] : folder_files(game)) {
            if (name != "config.dat") {
                saved.emplace_back(name, bytes);
            }
        }
    }
    GameHarness game;
    GameHarness::Settings settings = menu_settings(L"");
    settings.user_files = saved;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    EXPECT_EQ(profiles().m_profile_names, WNames(names.rbegin(), names.rend()));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(profiles().m_profile_files.at(names[i]), "profile_" + std::to_string(i) + ".profile");
    }
    auto* menu = top_as<kq::ho_game::MainMenuScreen>(game);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->player_name_label()->text, names.back());
}

// A name in any script a player may type shows in the box, the players' list
// and the menu, every letter drawn; a character the font cannot draw (a lone
// combining mark, a symbol, a letter past U+FFFF) is refused as it is typed.
TEST(NewProfile, NamesInEveryScriptShowWhereverTheNameShows)
{
    const struct {
        std::wstring typed;
        std::wstring name;
    } cases[] = {
        {L"\u0418\u0440\u0438\u043d\u0430", L"\u0418\u0440\u0438\u043d\u0430"},
        {L"\u0395\u03bb\u03ad\u03bd\u03b7", L"\u0395\u03bb\u03ad\u03bd\u03b7"},
        {L"\u0141ukasz", L"\u0141ukasz"},
        {L"\u01c4emal\u0219", L"\u01c4emal\u0219"},
        {L"Zo\u00eb", L"Zo\u00eb"},
        {std::wstring(L"Bob\u0301\u2603") + wchar_t(0x1F600), L"Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kq::system_tools::to_utf8(c.name));
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
        CreateNewProfileScreen* screen = open_new_profile(game);
        ASSERT_TRUE(screen);
        game.type(c.typed);
        EXPECT_EQ(screen->name_edit()->text(), c.name);
        game.run_for(0.1);
        // Each letter leaves some ink: a letter the font lacks would leave none.
        const size_t least = 20 * c.name.size();
        EXPECT_GE(ink(game.capture_frame(), 360, 374, 322, 40), least) << "in the box";

        game.key(kq::user_interface::uim_return);
        ASSERT_TRUE(game.settle());
        auto* list = top_as<kq::ho_game::ProfilesScreen>(game);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->rows()[0].name_label->text, c.name);
        game.run_for(0.1);
        EXPECT_GE(ink(game.capture_frame(), 283 + 90, 267 + 2, 268, 32), least) << "in the players' list";

        ASSERT_TRUE(game.click("Profiles/cell/name"));
        ASSERT_TRUE(game.settle());
        auto* menu = top_as<kq::ho_game::MainMenuScreen>(game);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->player_name_label()->text, c.name);
        game.run_for(0.1);
        EXPECT_GE(ink(game.capture_frame(), 190, 668, 180, 36), least) << "in the menu";
    }
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::ho_game {
class BaseHOLevelScreen;
}
namespace kq::user_interface {
class BaseControl;
}

namespace kq::test_support {

class GameHarness;

// Plays the hidden-object level on top of a harness as a person does: it
// drags the scene until a listed row's layer is well inside the view and
// clicks it, row after row and group after group, then clicks the tickets
// in an order their dependencies allow. Every click must find what it
// clicked; a wrong click fails the test. Main thread only.
//
//     HOPlayer player(game);
//     ASSERT_TRUE(player.finish());                 // nothing left to find or check
//     EXPECT_EQ(player.m_clicked.back(), "piece of ticket 3");
class HOPlayer
{
public:
    explicit HOPlayer(GameHarness& game);

    // The hidden-object level on top of the screens, or empty.
    std::shared_ptr<ho_game::BaseHOLevelScreen> level() const;

    // Drags the scene until the control's centre is well inside the view,
    // then clicks it. False (and the test failed) when it cannot be brought
    // in or something else would take the click.
    bool click_in_view(user_interface::BaseControl& control, const std::string& name);
    // Drags the scene so that the control's centre comes near the view's
    // centre, as far as the scene goes; no click.
    bool bring_into_view(user_interface::BaseControl& control);

    // One find: the first layer of the current group whose row is listed
    // and counts, else a listed tool that hosts a ticket. False when there is none, or (the test failed) when the
    // click found nothing.
    bool find_next();
    // One check: a revealed ticket whose dependencies are checked.
    bool check_next_ticket();
    // Finds and checks until nothing is left, stepping while rows come in
    // and declining a help offer that comes up on the way; the completion
    // that follows is the caller's to wait for.
    bool finish(double limit_seconds = 120.0);
    // As finish, but stops once that many finds and checks are made (true
    // then); a negative count has no end.
    bool play(int32_t moves, double limit_seconds = 120.0);

    // The names of the layers and tickets clicked, in order.
    std::vector<std::string> m_clicked;

private:
    bool in_safe_area(int32_t x, int32_t y) const;

    GameHarness& m_game;
    // Set by a find or check that failed the test.
    bool m_failed = false;
};

} // namespace kq::test_support

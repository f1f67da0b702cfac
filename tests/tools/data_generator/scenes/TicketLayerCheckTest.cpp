/*
 * Checks the scene ticket validator against a table of layer lists. In each case the four plain
 * layers act as hosts and the case's ticket layers are appended after them; ticket_layer_errors
 * must then return exactly the expected messages, in order. After that, check_ticket_layers must
 * stay quiet on a sound scene and throw one runtime_error for a faulty one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scenes/TicketLayerCheck.h"

using kq::data_generator::check_ticket_layers;
using kq::data_generator::ticket_layer_errors;
using Names = std::vector<std::string>;

TEST(TicketLayerCheck, FindsTheMistakesThatWouldLeaveASceneUnfinishable)
{
    const Names hosts = {"box", "bag", "cup", "lamp"};
    const struct {
        const char* what;
        Names tickets;
        Names errors;
    } cases[] = {
        {"none", {}, {}},
        {"a sound chain",
         {"ticket -A [box]", "ticket -B -A [bag]", "ticket -C -A -B [cup]"},
         {}},
        {"a missing host", {"ticket -A [chest]"}, {"the ticket \"ticket -A [chest]\" names the missing host \"chest\""}},
        {"no host at all", {"ticket -A"}, {"the ticket \"ticket -A\" names the missing host \"ticket -A\""}},
        {"an id twice", {"ticket -A [box]", "ticket -A [bag]"}, {"the ticket id \"A\" is used twice"}},
        {"a missing dependency", {"ticket -A -Z [box]"}, {"the ticket \"A\" depends on the missing ticket \"Z\""}},
        {"a cycle",
         {"ticket -A -C [box]", "ticket -B -A [bag]", "ticket -C -B [cup]", "ticket -D [lamp]"},
         {"the ticket \"A\" depends on itself through its dependencies"}},
        {"itself", {"ticket -A -A [box]"}, {"the ticket \"A\" depends on itself through its dependencies"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hosts go first, and a ticket's bracketed name must match one of these plain layers. In
        // the cycle case only one message is expected, for A, even though B and C sit on the same
        // loop.
        Names layers = hosts;
        layers.insert(layers.end(), c.tickets.begin(), c.tickets.end());
        EXPECT_EQ(ticket_layer_errors(layers), c.errors);
    }

    EXPECT_NO_THROW(check_ticket_layers("garage", {"box", "ticket -A [box]"}));
    try {
        // This scene has two mistakes, a missing host and a missing dependency. Both must reach
        // the one thrown message, along with the scene's name.
        check_ticket_layers("garage", {"box", "ticket -A [chest]", "ticket -B -Y [box]"});
        ADD_FAILURE() << "no mistake reported";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("garage"), std::string::npos) << message;
        EXPECT_NE(message.find("chest"), std::string::npos) << message;
        EXPECT_NE(message.find("\"Y\""), std::string::npos) << message;
    }
}

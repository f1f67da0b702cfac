#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class MaskedControl;
}

namespace kq::ho_game {

// A small piece hidden under another scene layer, its host; checked by the
// player once every layer group is played, after the tickets it depends on.
struct Ticket
{
    // The host layer's name.
    std::string m_name;
    // Not owned: tickets of the same scene, held by its level screen.
    std::vector<Ticket*> m_dependencies;
    bool m_checked = false;
    std::shared_ptr<base_game::MaskedControl> m_ticket_layer;
};

} // namespace kq::ho_game

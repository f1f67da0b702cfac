#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::base_game {

// The saved files of one context that could not be read. Each is renamed out
// of the way to the first free name + "." + number + ".bad", so an earlier
// one is never replaced and nothing is ever written over the file itself,
// and remembered until the player has been told.
class DamagedFiles
{
public:
    static constexpr int max_number = 9999;

    // False when the file stays where it is (no free name, a failed rename).
    bool set_aside(resource_manager::BaseResourceStreamManager& streams, const resource_manager::ResourceID& id);
    // A file that is gone although the files it is made from are not: made
    // again, it is told as one set aside.
    void tell_remade(const std::string& name);
    // The names of the files set aside (or remade) since the last call.
    std::vector<std::string> take_set_aside();

    // Whether the id's file is there although it does not open for reading
    // (no permission, a folder, a pipe, a device): unreadable, never missing.
    static bool exists_unopened(resource_manager::BaseResourceStreamManager& streams,
                                const resource_manager::ResourceID& id);

private:
    std::mutex m_mutex;
    std::vector<std::string> m_set_aside;
};

} // namespace kq::base_game

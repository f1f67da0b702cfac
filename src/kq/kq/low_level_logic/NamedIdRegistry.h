#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kq::low_level_logic {

// Process-wide table of names and their integers, handed out in order of
// first use; the empty name is always 0. Loading threads make ids too, so
// look-up and insertion happen under one lock.
class NamedIdRegistry
{
public:
    NamedIdRegistry();

    int32_t id_of(const std::string& name);
    int32_t last_id() const;

    static NamedIdRegistry& instance();

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, int32_t> m_ids;
    int32_t m_last_id = 0;
};

int32_t named_id_of(const std::string& name);

} // namespace kq::low_level_logic

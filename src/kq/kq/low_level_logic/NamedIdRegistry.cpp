/*
 * Hands out ids for names through one lazily created registry: a locked look-up returns the
 * existing id, or the next counter value for a new name.
 */
#include "kq/low_level_logic/NamedIdRegistry.h"

namespace kq::low_level_logic {

NamedIdRegistry::NamedIdRegistry()
{
    // Presets the empty name to 0 while m_last_id starts at 0, so the first new name gets 1.
    m_ids.emplace(std::string(), 0);
}

int32_t NamedIdRegistry::id_of(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_ids.find(name);
    if (found != m_ids.end()) {
        return found->second;
    }
    ++m_last_id;
    m_ids.emplace(name, m_last_id);
    return m_last_id;
}

int32_t NamedIdRegistry::last_id() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last_id;
}

NamedIdRegistry& NamedIdRegistry::instance()
{
    // Function-local static: creation is thread-safe in C++11 and later.
    static NamedIdRegistry registry;
    return registry;
}

int32_t named_id_of(const std::string& name)
{
    return NamedIdRegistry::instance().id_of(name);
}

} // namespace kq::low_level_logic

/*
 * Gives readable type names sequential ids through one function-local static registry, and
 * demangles type_info names to form the keys.
 */
#include "kq/TypeIdRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kq {

int32_t TypeIdRegistry::id_of(const std::string& name)
{
    const auto found = m_names.find(name);
    if (found != m_names.end()) {
        return found->second;
    }
    // A new name takes the next id, so the first three distinct names get 0, 1 and 2, and repeated
    // names get their stored id.
    const int32_t id = m_next_id++;
    m_names.emplace(name, id);
    return id;
}

TypeIdRegistry& TypeIdRegistry::instance()
{
    static TypeIdRegistry registry;
    return registry;
}

int32_t type_id_of(const std::string& name)
{
    return TypeIdRegistry::instance().id_of(name);
}

std::string readable_type_name(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the raw name when demangling fails.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace kq

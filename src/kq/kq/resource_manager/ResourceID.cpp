/*
 * Builds resource ids and orders them: by device index first, then by name within one type,
 * otherwise by type name, comparing bytes as unsigned.
 */
#include "kq/resource_manager/ResourceID.h"

#include <cstring>

namespace kq::resource_manager {

namespace {

// Byte order with unsigned bytes; a proper prefix comes first.
bool bytes_less(const std::string& a, const std::string& b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    // memcmp runs only over the shared prefix. Example: "ab" against "abc" has common 2 and order
    // 0, so the size check puts the shorter first.
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (order != 0) {
        return order < 0;
    }
    return a.size() < b.size();
}

} // namespace

ResourceID::ResourceID()
    : m_type(""), m_device_index(no_device)
{
}

ResourceID::ResourceID(const low_level_logic::NamedId& type, const std::string& name, uint8_t device_index)
    : m_name(name), m_type(type), m_device_index(device_index)
{
}

ResourceID::ResourceID(uint8_t device_index)
    : m_type(""), m_device_index(device_index)
{
}

bool ResourceID::operator<(const ResourceID& other) const
{
    if (m_device_index != other.m_device_index) {
        return m_device_index < other.m_device_index;
    }
    // Ids of different types are ordered by the type's name rather than by the NamedId itself.
    if (m_type == other.m_type) {
        return bytes_less(m_name, other.m_name);
    }
    return bytes_less(m_type.name(), other.m_type.name());
}

bool ResourceID::operator==(const ResourceID& other) const
{
    return m_device_index == other.m_device_index && m_type == other.m_type && m_name == other.m_name;
}

} // namespace kq::resource_manager

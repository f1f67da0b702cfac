#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "kq/low_level_logic/NamedId.h"

namespace kq::resource_manager {

// Names a resource: its file name inside its type's folder, its type and the
// device it belongs to (255 unset, 0 for resources of no device).
class ResourceID
{
public:
    static constexpr uint8_t no_device = 255;

    ResourceID();
    ResourceID(const low_level_logic::NamedId& type, const std::string& name, uint8_t device_index);
    // Archive readers start from this and read the name and the type into it.
    explicit ResourceID(uint8_t device_index);

    const low_level_logic::NamedId& type() const { return m_type; }
    uint8_t device_index() const { return m_device_index; }

    bool operator<(const ResourceID& other) const;
    bool operator==(const ResourceID& other) const;
    bool operator!=(const ResourceID& other) const { return !(*this == other); }

    std::string m_name;
    low_level_logic::NamedId m_type;

private:
    friend class boost::serialization::access;

    // The device index is never archived: the reader supplies it.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_name", m_name);
        archive& boost::serialization::make_nvp("m_type", m_type);
    }

    uint8_t m_device_index;
};

} // namespace kq::resource_manager

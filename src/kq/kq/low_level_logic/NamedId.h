/*
 * Pairs a name with the integer the process-wide registry gives it, so equality is one integer
 * compare. Saving writes only the name; loading asks the registry for the id again, so ids can
 * differ between runs.
 */
#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/low_level_logic/NamedIdRegistry.h"

namespace kq::low_level_logic {

// A name paired with its process-wide integer, so frequently compared names
// compare as integers. Archives hold only the name.
class NamedId
{
public:
    // Id 0 is the registry's id for the empty name, so a default NamedId equals NamedId("")
    // without touching the registry.
    NamedId()
        : m_id(0)
    {
    }

    NamedId(const std::string& name)
        : m_name(name), m_id(named_id_of(name))
    {
    }

    NamedId(const char* name)
        : NamedId(std::string(name))
    {
    }

    bool operator==(const NamedId& other) const { return m_id == other.m_id; }
    bool operator!=(const NamedId& other) const { return m_id != other.m_id; }

    const std::string& name() const { return m_name; }
    int32_t id() const { return m_id; }

    std::string m_name;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("m_name", m_name);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("m_name", m_name);
        // Rebuilt after reading because ids follow first-use order in this process.
        m_id = named_id_of(m_name);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    int32_t m_id;
};

} // namespace kq::low_level_logic

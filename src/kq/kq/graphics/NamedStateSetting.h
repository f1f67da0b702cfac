#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/graphics/StateNameTable.h"

namespace kq::graphics {

// One state setting of an effect pass: ids in a state-name table and its value table.
// Archives hold the names ("state", then "value"); an id without a name is
// written as the empty name, and an unknown name reads back as id 0.
template <const StateNameTable& (*States)(), const StateNameTable& (*Values)()>
class NamedStateSetting
{
public:
    NamedStateSetting() = default;
    NamedStateSetting(int32_t state, int32_t value)
        : m_state(state), m_value(value)
    {
    }

    int32_t m_state = 0;
    int32_t m_value = 0;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const std::string state = States().name_of(m_state);
        const std::string value = Values().name_of(m_value);
        archive << boost::serialization::make_nvp("state", state);
        archive << boost::serialization::make_nvp("value", value);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        std::string state;
        std::string value;
        archive >> boost::serialization::make_nvp("state", state);
        archive >> boost::serialization::make_nvp("value", value);
        m_state = States().id_of(state);
        m_value = Values().id_of(value);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::graphics

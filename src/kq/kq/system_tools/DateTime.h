#pragma once

#include <cstdint>

#include <boost/serialization/nvp.hpp>

namespace kq::system_tools {

// A local calendar date and time of day to the second; no zone, no fraction.
class DateTime
{
public:
    DateTime() = default;
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

    void set_to_now();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& BOOST_SERIALIZATION_NVP(m_year);
        ar& BOOST_SERIALIZATION_NVP(m_month);
        ar& BOOST_SERIALIZATION_NVP(m_day);
        ar& BOOST_SERIALIZATION_NVP(m_hour);
        ar& BOOST_SERIALIZATION_NVP(m_minute);
        ar& BOOST_SERIALIZATION_NVP(m_second);
    }

    int32_t m_year = 0;
    int32_t m_month = 0;
    int32_t m_day = 0;
    int32_t m_hour = 0;
    int32_t m_minute = 0;
    int32_t m_second = 0;
};

} // namespace kq::system_tools

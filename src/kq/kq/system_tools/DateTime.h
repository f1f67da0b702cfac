#pragma once

#include <cstdint>
#include <ctime>

#include <boost/serialization/nvp.hpp>

namespace kq::system_tools {

// A local calendar date and time of day to the second, without time zone.
class DateTime
{
public:
    DateTime();

    // Stored as given; nothing checks or normalises the fields.
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

    void set_to_now();

    // The local date and time of a moment in seconds since 1970 UTC. All
    // fields stay 0 when the C library cannot convert it.
    void set_to_local_time(std::time_t seconds);

    int32_t m_year;   // full year, e.g. 2009
    int32_t m_month;  // 1 ... 12
    int32_t m_day;    // 1 ... 31
    int32_t m_hour;   // 0 ... 23
    int32_t m_minute; // 0 ... 59
    int32_t m_second; // 0 ... 59

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_year", m_year);
        archive& boost::serialization::make_nvp("m_month", m_month);
        archive& boost::serialization::make_nvp("m_day", m_day);
        archive& boost::serialization::make_nvp("m_hour", m_hour);
        archive& boost::serialization::make_nvp("m_minute", m_minute);
        archive& boost::serialization::make_nvp("m_second", m_second);
    }
};

} // namespace kq::system_tools

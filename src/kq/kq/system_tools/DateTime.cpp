#include "kq/system_tools/DateTime.h"

namespace kq::system_tools {

DateTime::DateTime()
    : DateTime(0, 0, 0, 0, 0, 0)
{
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second)
{
}

void DateTime::set_to_now()
{
    // One clock read for date and time of day, so the two cannot straddle midnight.
    set_to_local_time(std::time(nullptr));
}

void DateTime::set_to_local_time(std::time_t seconds)
{
    *this = DateTime();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return;
    }
    m_year = local.tm_year + 1900;
    m_month = local.tm_mon + 1;
    m_day = local.tm_mday;
    m_hour = local.tm_hour;
    m_minute = local.tm_min;
    m_second = local.tm_sec;
}

} // namespace kq::system_tools

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/system_tools/DateTime.h"

using kq::system_tools::DateTime;

namespace {

void expect_same(const DateTime& a, const DateTime& b)
{
    EXPECT_EQ(a.m_year, b.m_year);
    EXPECT_EQ(a.m_month, b.m_month);
    EXPECT_EQ(a.m_day, b.m_day);
    EXPECT_EQ(a.m_hour, b.m_hour);
    EXPECT_EQ(a.m_minute, b.m_minute);
    EXPECT_EQ(a.m_second, b.m_second);
}

} // namespace

TEST(DateTime, KeepsValuesUnchecked)
{
    expect_same(DateTime(2009, 13, 40, 25, 61, 61), [] {
        DateTime d;
        d.m_year = 2009;
        d.m_month = 13;
        d.m_day = 40;
        d.m_hour = 25;
        d.m_minute = 61;
        d.m_second = 61;
        return d;
    }());
}

TEST(DateTime, NowIsTheLocalCalendarTime)
{
    const std::time_t before = std::time(nullptr);
    DateTime now;
    now.set_to_now();
    std::tm local {};
    localtime_r(&before, &local);
    EXPECT_EQ(now.m_year, local.tm_year + 1900);
    EXPECT_EQ(now.m_month, local.tm_mon + 1);
    EXPECT_GE(now.m_day, 1);
    EXPECT_LE(now.m_second, 60);
}

TEST(DateTime, ArchivesRoundTrip)
{
    const DateTime saved(2010, 1, 2, 3, 4, 5);
    std::stringstream xml;
    {
        boost::archive::xml_oarchive ar(xml);
        ar << boost::serialization::make_nvp("time", saved);
    }
    EXPECT_NE(xml.str().find("<m_minute>4</m_minute>"), std::string::npos);
    DateTime loaded;
    {
        boost::archive::xml_iarchive ar(xml);
        ar >> boost::serialization::make_nvp("time", loaded);
    }
    expect_same(loaded, saved);

    std::stringstream binary;
    {
        boost::archive::binary_oarchive ar(binary);
        ar << saved;
    }
    DateTime from_binary;
    {
        boost::archive::binary_iarchive ar(binary);
        ar >> from_binary;
    }
    expect_same(from_binary, saved);
}

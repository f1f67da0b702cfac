/*
 * Checks that each of the screen's three archive formats, XML, binary and text, reads back exactly
 * the bytes its save wrote. marker_after saves a fresh screen followed by a trailing integer, then
 * loads both into the same screen and returns the integer it read. The binary case pairs boost's
 * binary writer with the project's BinaryInputArchive reader, so the two must agree on layout for
 * the marker to survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include "kq/base_game/BaseGameScreen.h"
#include "kq/resource_manager/BinaryInputArchive.h"

using kq::base_game::BaseGameScreen;

namespace {

// The value written after the screen; the test only needs it to come back unchanged.
constexpr int32_t marker = 4711;

// The screen, then a marker: a load that reads more or less than the save
// wrote leaves the marker unreadable or wrong.
template <class Out, class In, class Save, class Load>
int32_t marker_after(Save save, Load load, std::ios::openmode mode = std::ios::openmode())
{
    BaseGameScreen screen("game screen", nullptr);
    std::ostringstream out(std::ios::out | mode);
    {
        // The archive is scoped so its destructor finishes writing (an XML archive closes its root
        // element there) before out.str() is taken.
        Out archive(out);
        save(screen, archive);
        archive << boost::serialization::make_nvp("marker", marker);
    }
    // Opened with the same mode flags as the output, so binary data is read back without text
    // translation.
    std::istringstream in(out.str(), std::ios::in | mode);
    In archive(in);
    load(screen, archive);
    // Zero-initialised, so a read that fails or stops early returns something other than 4711.
    int32_t read = 0;
    archive >> boost::serialization::make_nvp("marker", read);
    return read;
}

} // namespace

TEST(BaseGameScreen, EachArchiveKindReadsBackExactlyWhatItWrote)
{
    // The double parentheses keep the commas in the template argument list from splitting the
    // macro's arguments.
    EXPECT_EQ((marker_after<boost::archive::xml_oarchive, boost::archive::xml_iarchive>(
                  [](BaseGameScreen& s, auto& a) { s.save_xml(a, 0); },
                  [](BaseGameScreen& s, auto& a) { s.load_xml(a, 0); })),
              marker);
    EXPECT_EQ((marker_after<boost::archive::binary_oarchive, kq::resource_manager::BinaryInputArchive>(
                  [](BaseGameScreen& s, auto& a) { s.save_binary(a, 0); },
                  [](BaseGameScreen& s, auto& a) { s.load_binary(a, 0); }, std::ios::binary)),
              marker);
    EXPECT_EQ((marker_after<boost::archive::text_oarchive, boost::archive::text_iarchive>(
                  [](BaseGameScreen& s, auto& a) { s.save_text(a, 0); },
                  [](BaseGameScreen& s, auto& a) { s.load_text(a, 0); })),
              marker);
}

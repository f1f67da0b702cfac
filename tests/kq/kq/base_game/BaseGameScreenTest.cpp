#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/base_game/BaseGameScreen.h"
#include "kq/resource_manager/BinaryInputArchive.h"

using kq::base_game::BaseGameScreen;

TEST(BaseGameScreen, EachArchiveKindWritesAndReadsTheScreenAsThisWithItsBase)
{
    BaseGameScreen screen("game screen", nullptr);
    EXPECT_EQ(screen.type_id(), BaseGameScreen::static_type_id());

    std::ostringstream xml;
    {
        boost::archive::xml_oarchive archive(xml);
        screen.save_xml(archive, 0);
    }
    EXPECT_NE(xml.str().find("<_this"), std::string::npos);
    EXPECT_NE(xml.str().find("<Base"), std::string::npos);
    std::istringstream xml_in(xml.str());
    boost::archive::xml_iarchive xml_reader(xml_in);
    EXPECT_NO_THROW(screen.load_xml(xml_reader, 0));

    std::ostringstream binary(std::ios::binary);
    {
        boost::archive::binary_oarchive archive(binary);
        screen.save_binary(archive, 0);
    }
    std::istringstream binary_in(binary.str(), std::ios::binary);
    kq::resource_manager::BinaryInputArchive binary_reader(binary_in);
    EXPECT_NO_THROW(screen.load_binary(binary_reader, 0));

    std::ostringstream text;
    {
        boost::archive::text_oarchive archive(text);
        screen.save_text(archive, 0);
    }
    std::istringstream text_in(text.str());
    boost::archive::text_iarchive text_reader(text_in);
    EXPECT_NO_THROW(screen.load_text(text_reader, 0));
    screen.reset();
}

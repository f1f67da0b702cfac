/*
 * Checks that image_type picks a type from the last three characters of a name, case-sensitively,
 * and otherwise throws kq::Exception whose third message argument identifies the throwing
 * function.
 */
#include <gtest/gtest.h>

#include "kq/Exception.h"
#include "kq/image/ImageType.h"

using kq::image::image_type;

TEST(ImageType, LastThreeCharactersChooseTheType)
{
    const std::pair<const char*, kq::image::ImageType> accepted[] = {
        {"user_interface.png", kq::image::it_png}, {"wall.jpg", kq::image::it_jpeg}, {"old.tga", kq::image::it_tga},
        {"nodotpng", kq::image::it_png},           {"jpg", kq::image::it_jpeg},
    };
    for (const auto& [name, type] : accepted) {
        EXPECT_EQ(image_type(name), type) << name;
    }
    // Rejected: a four-letter extension, upper or mixed case, fewer than three characters, empty,
    // and an unknown extension.
    for (const char* name : {"photo.jpeg", "WALL.PNG", "a.Png", "pn", "", "file.bmp"}) {
        try {
            image_type(name);
            ADD_FAILURE() << name;
        } catch (const kq::Exception& e) {
            EXPECT_EQ(e.message().m_arguments[2].m_text, "const ImageType image_type") << name;
        }
    }
}

#include <gtest/gtest.h>

#include "kq/system_tools/Locale.h"

int main(int argc, char** argv)
{
    kq::system_tools::set_up_locale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

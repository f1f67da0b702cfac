/*
 * Hands back, as fresh strings, the folder and library paths that the build defines as macros for
 * this one source.
 */
#include "support/BuildFolders.h"

namespace kq::test_support {

std::string BuildFolders::test_home()
{
    return KQ_TEST_HOME;
}

std::string BuildFolders::test_output()
{
    return KQ_TEST_OUTPUT;
}

std::string BuildFolders::test_devices()
{
    return KQ_TEST_DEVICE_FOLDER;
}

std::string BuildFolders::soft_device()
{
    return KQ_SOFT_DEVICE_PATH;
}

std::string BuildFolders::fixtures()
{
    return KQ_TEST_FIXTURES;
}

} // namespace kq::test_support

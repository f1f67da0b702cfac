#pragma once

#include <string>

namespace kq::test_support {

// Where the tests find what the build made and keep what they write. Only its
// own source is compiled with the build's absolute paths, so every other test
// source compiles to the same text in any checkout and is found in the
// compiler cache.
class BuildFolders
{
public:
    // The per-user folder the tests run with.
    static std::string test_home();
    // Pictures that differ from what a test expected are left here to look at.
    static std::string test_output();
    // The test device libraries (tests/test_device_libraries).
    static std::string test_devices();
    // The software device library, loaded by path as the program loads it.
    static std::string soft_device();
    // The files kept under tests/fixtures.
    static std::string fixtures();
};

} // namespace kq::test_support

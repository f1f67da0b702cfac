/*
 * Makes a uniquely named folder under the system's temporary folder for one test and removes it,
 * with everything in it, when the object goes away. Paths come back as wide strings ending in "/",
 * so file names or a URL prefix can be joined on, and write and read move raw bytes through the
 * UTF-8 form of the path.
 */
#pragma once

#include <fstream>
#include <string>

#include <boost/filesystem.hpp>

#include "kq/system_tools/Utf8.h"

namespace kq::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : m_path(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("kq-test-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(m_path);
    }

    ~TemporaryFolder()
    {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        boost::system::error_code error;
        boost::filesystem::remove_all(m_path, error);
    }

    // Copying is deleted so that two objects never remove the same folder.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder's path with its final "/".
    std::wstring path() const { return system_tools::from_utf8(m_path.string()) + L"/"; }
    std::wstring path(const std::wstring& name) const { return path() + name; }

    void write(const std::wstring& name, const std::string& bytes) const
    {
        // Binary mode and truncation make the file hold exactly these bytes, replacing any longer
        // old content.
        std::ofstream out(system_tools::to_utf8(path(name)), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string read(const std::wstring& name) const
    {
        std::ifstream in(system_tools::to_utf8(path(name)), std::ios::binary);
        // A file that is missing reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    boost::filesystem::path m_path;
};

} // namespace kq::test

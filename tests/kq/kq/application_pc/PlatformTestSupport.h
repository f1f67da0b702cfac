#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <boost/filesystem.hpp>

namespace kq::test {

// A fresh folder under the system's temporary folder, with narrow paths,
// removed afterwards even when a test took its permissions away.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (boost::filesystem::temp_directory_path() / "kq_platform_XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::permissions(m_path, boost::filesystem::owner_all | boost::filesystem::add_perms, ignored);
        boost::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Sets or unsets an environment variable for one scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        if (m_old) {
            setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

inline void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in for xdg-open in `folder` that records its arguments, one a
// line, in `folder`/"opened" (written whole, by a rename).
inline void plant_fake_opener(const std::string& folder)
{
    const std::string script = folder + "/xdg-open";
    write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + folder + "/opened.tmp\" && mv \"" + folder +
                           "/opened.tmp\" \"" + folder + "/opened\"\n");
    boost::filesystem::permissions(script, boost::filesystem::owner_all);
}

// What a program started in the background left behind; empty when it has not
// appeared within a generous bound (the program runs on its own).
inline std::string wait_for_file(const std::string& path)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (boost::filesystem::exists(path)) {
            return read_file(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
}

} // namespace kq::test

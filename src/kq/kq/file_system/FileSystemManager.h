#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "kq/file_system/BaseFileSystem.h"
#include "kq/file_system/Url.h"

namespace kq::file_system {

// The process-wide registry of file systems by Url scheme (exact, case
// included). Every operation forwards to the file system of its Url's scheme
// with the Url's path; an unknown scheme gives an empty pointer or false.
// Registration happens on the main thread before loading threads start.
class FileSystemManager
{
public:
    virtual ~FileSystemManager();

    static FileSystemManager& instance();

    // Registering a scheme again replaces the earlier file system.
    void register_file_system(const std::wstring& scheme, const std::shared_ptr<BaseFileSystem>& file_system);
    std::shared_ptr<BaseFileSystem> file_system_for(const std::wstring& scheme) const;

    std::shared_ptr<std::istream> open_input(const Url& url) const;
    std::shared_ptr<std::ostream> open_output(const Url& url) const;
    std::shared_ptr<std::wistream> open_wide_input(const Url& url) const;
    std::shared_ptr<std::wostream> open_wide_output(const Url& url) const;
    std::shared_ptr<std::ostream> open_new_output(const Url& url) const;
    bool last_write_time(const Url& url, int64_t& time) const;
    bool remove_file(const Url& url) const;
    // Within one file system that file system copies; across two the bytes are
    // streamed. overwrite false: an existing target makes the copy fail.
    bool copy_file(const Url& from, const Url& to, bool overwrite) const;
    // Only within one file system: a replace across two cannot be one step.
    bool replace_file(const Url& from, const Url& to) const;
    bool overwrite_file(const Url& url, const std::string& bytes) const;

private:
    std::map<std::wstring, std::shared_ptr<BaseFileSystem>> m_file_systems;
};

} // namespace kq::file_system

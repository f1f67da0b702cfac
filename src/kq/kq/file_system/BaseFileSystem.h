#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kq/file_system/FileInfo.h"

namespace kq::file_system {

// A file system addressed by plain "/"-separated paths (the path part of a
// Url). Streams are shared; the last holder's release closes the file.
class BaseFileSystem
{
public:
    virtual ~BaseFileSystem();

    virtual std::shared_ptr<std::istream> open_input(const std::wstring& path);
    virtual std::shared_ptr<std::ostream> open_output(const std::wstring& path);
    virtual std::shared_ptr<std::wistream> open_wide_input(const std::wstring& path);
    virtual std::shared_ptr<std::wostream> open_wide_output(const std::wstring& path);
    // A new file of the caller's own: whatever stands at the path but a
    // folder is removed first (never followed), and the file is created
    // exclusively, so neither a link nor a file made by someone else is
    // written through. Empty when it cannot be made; the base cannot.
    virtual std::shared_ptr<std::ostream> open_new_output(const std::wstring& path);
    // The mask's last element is a file-name mask; matches are appended to files.
    virtual void list_files(const std::wstring& mask, std::vector<FileInfo>& files);
    virtual bool file_info(const std::wstring& path, FileInfo& info);
    virtual bool create_directory(const std::wstring& path) = 0;
    virtual bool remove_directory(const std::wstring& path) = 0;
    // overwrite: replace an existing target; without it an existing target makes the copy fail.
    virtual bool copy_file(const std::wstring& from, const std::wstring& to, bool overwrite);
    // Puts from in the place of to in one step (an existing target is
    // replaced, from is gone afterwards); false when this file system cannot.
    virtual bool replace_file(const std::wstring& from, const std::wstring& to);
    // Writes the bytes as the file's whole content in place (made when
    // missing), reserving their room before anything of the old content is
    // changed, so that a full disk leaves the file as it was; false when
    // this file system cannot.
    virtual bool overwrite_file(const std::wstring& path, const std::string& bytes);
    virtual bool remove_file(const std::wstring& path) = 0;
    virtual std::string string_for(const std::wstring& path);
    virtual bool exists(const std::wstring& path);
    // time: seconds since 1970-01-01 00:00 UTC, written only on success.
    virtual bool last_write_time(const std::wstring& path, int64_t& time);
};

} // namespace kq::file_system

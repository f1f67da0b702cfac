#pragma once

#include <functional>
#include <utility>

#include "kq/file_system/BaseFileSystem.h"

namespace kq::file_system_pc {

// The disk: paths are ordinary paths, absolute or relative to the working
// folder. Files open as stdio-backed streams (for reading, regular files
// only); queries and changes go through Boost.Filesystem and raise its error
// where the operation does not test first.
class PCFileSystem : public file_system::BaseFileSystem
{
public:
    std::shared_ptr<std::istream> open_input(const std::wstring& path) override;
    // The outputs make a new file in place of whatever stood at the path (a
    // file, a link, a pipe: removed, never followed or written through); a
    // folder there stays and the open fails.
    std::shared_ptr<std::ostream> open_output(const std::wstring& path) override;
    std::shared_ptr<std::wistream> open_wide_input(const std::wstring& path) override;
    std::shared_ptr<std::wostream> open_wide_output(const std::wstring& path) override;
    std::shared_ptr<std::ostream> open_new_output(const std::wstring& path) override;
    // The mask's file-name part, after "\w", is a case-sensitive regular
    // expression matched against whole names of the folder's regular files.
    void list_files(const std::wstring& mask, std::vector<file_system::FileInfo>& files) override;
    bool file_info(const std::wstring& path, file_system::FileInfo& info) override;
    bool create_directory(const std::wstring& path) override;
    bool remove_directory(const std::wstring& path) override;
    // overwrite replaces the entry at the target (a link is not followed).
    bool copy_file(const std::wstring& from, const std::wstring& to, bool overwrite) override;
    // rename: atomic within one folder, so the target is the old or the new file.
    bool replace_file(const std::wstring& from, const std::wstring& to) override;
    // The room is allocated (posix_fallocate) before the first byte changes.
    // Only a regular file of one name is written: a link at the path, a
    // second name of the file, or anything else, fails it.
    bool overwrite_file(const std::wstring& path, const std::string& bytes) override;
    bool remove_file(const std::wstring& path) override;
    std::string string_for(const std::wstring& path) override;
    bool exists(const std::wstring& path) override;
    bool last_write_time(const std::wstring& path, int64_t& time) override;

    // Tests only: runs once an output's path is cleared and before its new
    // file is made, where another process could plant a link.
    void set_on_path_cleared(std::function<void(const std::wstring& path)> hook)
    {
        m_on_path_cleared = std::move(hook);
    }

private:
    template <class Stream, class Result>
    std::shared_ptr<Result> open_in_place_of(const std::wstring& path);

    std::function<void(const std::wstring& path)> m_on_path_cleared;
};

} // namespace kq::file_system_pc

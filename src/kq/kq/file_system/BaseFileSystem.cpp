/*
 * Gives every optional operation a refusing default, so a file system overrides only what it
 * supports: streams come back empty, queries and file operations return false, and listings add
 * nothing.
 */
#include "kq/file_system/BaseFileSystem.h"

namespace kq::file_system {

BaseFileSystem::~BaseFileSystem() = default;

std::shared_ptr<std::istream> BaseFileSystem::open_input(const std::wstring&)
{
    return nullptr;
}

std::shared_ptr<std::ostream> BaseFileSystem::open_output(const std::wstring&)
{
    return nullptr;
}

std::shared_ptr<std::wistream> BaseFileSystem::open_wide_input(const std::wstring&)
{
    return nullptr;
}

std::shared_ptr<std::wostream> BaseFileSystem::open_wide_output(const std::wstring&)
{
    return nullptr;
}

std::shared_ptr<std::ostream> BaseFileSystem::open_new_output(const std::wstring&)
{
    return nullptr;
}

void BaseFileSystem::list_files(const std::wstring&, std::vector<FileInfo>&)
{
}

bool BaseFileSystem::file_info(const std::wstring&, FileInfo&)
{
    return false;
}

// This also refuses copies within one file system, and FileSystemManager sends same-system copies
// here, so such a copy fails outright.
bool BaseFileSystem::copy_file(const std::wstring&, const std::wstring&, bool)
{
    return false;
}

bool BaseFileSystem::replace_file(const std::wstring&, const std::wstring&)
{
    return false;
}

bool BaseFileSystem::overwrite_file(const std::wstring&, const std::string&)
{
    return false;
}

std::string BaseFileSystem::string_for(const std::wstring&)
{
    return std::string();
}

bool BaseFileSystem::exists(const std::wstring&)
{
    return false;
}

// Leaves time untouched, keeping the rule that it is written only on success.
bool BaseFileSystem::last_write_time(const std::wstring&, int64_t&)
{
    return false;
}

} // namespace kq::file_system

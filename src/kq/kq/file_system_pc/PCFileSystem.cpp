#include "kq/file_system_pc/PCFileSystem.h"

#include <cerrno>
#include <ctime>
#include <locale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/regex.hpp>

#include "kq/file_system/UnicodeIFStream.h"
#include "kq/file_system/UnicodeOFStream.h"
#include "kq/file_system/WideUnicodeIFStream.h"
#include "kq/file_system/WideUnicodeOFStream.h"
#include "kq/system_tools/Utf8.h"

namespace fs = boost::filesystem;

namespace kq::file_system_pc {

namespace {

// Paths cross to the OS as UTF-8, independent of any path locale.
fs::path native(const std::wstring& path)
{
    return fs::path(system_tools::to_utf8(path));
}

// A C stream opens a folder for reading on Linux; the disk file system
// treats that, as a missing file, as nothing to open.
bool is_folder(const std::wstring& path)
{
    boost::system::error_code error;
    return fs::is_directory(native(path), error);
}

template <class Stream, class Result>
std::shared_ptr<Result> open_stream(const std::wstring& path)
{
    if (is_folder(path)) {
        return nullptr;
    }
    auto stream = std::make_shared<Stream>(path);
    if (!stream->is_open() || !stream->good()) {
        return nullptr;
    }
    return stream;
}

} // namespace

// What stands at the name goes, unfollowed: a link's target or a file's
// other names may lie outside the folder and are not ours to change, and a
// pipe would hold the open until something reads it. unlink leaves a
// folder alone: the exclusive create then fails. The create is exclusive so
// that a link planted after the unlink fails it instead of taking the bytes.
template <class Stream, class Result>
std::shared_ptr<Result> PCFileSystem::open_in_place_of(const std::wstring& path)
{
    ::unlink(system_tools::to_utf8(path).c_str());
    if (m_on_path_cleared) {
        m_on_path_cleared(path);
    }
    auto stream = std::make_shared<Stream>(path, file_system::OutputCreation::new_file_only);
    if (!stream->is_open() || !stream->good()) {
        return nullptr;
    }
    return stream;
}

std::shared_ptr<std::istream> PCFileSystem::open_input(const std::wstring& path)
{
    return open_stream<file_system::UnicodeIFStream, std::istream>(path);
}

std::shared_ptr<std::ostream> PCFileSystem::open_output(const std::wstring& path)
{
    return open_in_place_of<file_system::UnicodeOFStream, std::ostream>(path);
}

std::shared_ptr<std::wistream> PCFileSystem::open_wide_input(const std::wstring& path)
{
    return open_stream<file_system::WideUnicodeIFStream, std::wistream>(path);
}

std::shared_ptr<std::wostream> PCFileSystem::open_wide_output(const std::wstring& path)
{
    return open_in_place_of<file_system::WideUnicodeOFStream, std::wostream>(path);
}

std::shared_ptr<std::ostream> PCFileSystem::open_new_output(const std::wstring& path)
{
    return open_in_place_of<file_system::UnicodeOFStream, std::ostream>(path);
}

void PCFileSystem::list_files(const std::wstring& mask, std::vector<file_system::FileInfo>& files)
{
    const std::size_t separator = mask.rfind(L'/');
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : mask.substr(0, separator);
    const std::wstring name_mask = separator == std::wstring::npos ? mask : mask.substr(separator + 1);

    // "\w" in front, nothing else translated: "*.wqs" accepts word characters,
    // any one character, then "wqs". The classic locale keeps \w to ASCII.
    boost::wregex expression;
    expression.imbue(std::locale::classic());
    expression.assign(L"\\w" + name_mask);

    const fs::path folder_path = folder.empty() ? fs::path(".") : native(folder);
    if (!fs::exists(folder_path)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_path)) {
        // A link that leads nowhere (dangling, a loop) is no regular file, not an error.
        boost::system::error_code error;
        if (!fs::is_regular_file(entry.status(error))) {
            continue;
        }
        const std::wstring name = system_tools::from_utf8(entry.path().filename().string());
        if (!boost::regex_match(name, expression)) {
            continue;
        }
        file_system::FileInfo info;
        if (file_info(folder.empty() ? name : folder + L"/" + name, info)) {
            files.push_back(info);
        }
    }
}

bool PCFileSystem::file_info(const std::wstring& path, file_system::FileInfo& info)
{
    const fs::path native_path = native(path);
    if (!fs::exists(native_path)) {
        return false;
    }
    info.m_size = static_cast<uint32_t>(fs::file_size(native_path));
    info.m_path = path;
    const std::time_t written = fs::last_write_time(native_path);
    std::tm local {};
    if (localtime_r(&written, &local) != nullptr) {
        info.m_last_write_time = system_tools::DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec);
    }
    return true;
}

bool PCFileSystem::create_directory(const std::wstring& path)
{
    return fs::create_directory(native(path));
}

bool PCFileSystem::remove_directory(const std::wstring& path)
{
    const fs::path native_path = native(path);
    if (!fs::is_directory(native_path)) {
        return false;
    }
    return fs::remove(native_path);
}

bool PCFileSystem::copy_file(const std::wstring& from, const std::wstring& to, bool overwrite)
{
    const fs::path target = native(to);
    boost::system::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) {
        if (!overwrite) {
            return false;
        }
        // The target is replaced, never written through: a link there goes
        // and what it points to stays as it was. A folder stays, and the
        // copy below raises.
        ::unlink(target.c_str());
    }
    // Exclusive: a link planted meanwhile fails the copy instead of taking it.
    fs::copy_file(native(from), target, fs::copy_options::none);
    return true;
}

bool PCFileSystem::replace_file(const std::wstring& from, const std::wstring& to)
{
    boost::system::error_code error;
    fs::rename(native(from), native(to), error);
    return !error;
}

bool PCFileSystem::remove_file(const std::wstring& path)
{
    const fs::path native_path = native(path);
    if (!fs::is_regular_file(native_path)) {
        return false;
    }
    return fs::remove(native_path);
}

bool PCFileSystem::overwrite_file(const std::wstring& path, const std::string& bytes)
{
    const std::string native_path = system_tools::to_utf8(path);
    bool created = false;
    // A link at the name fails the write (ELOOP), as does a second name of
    // the file (checked below): what they lead to is not the game's. Without
    // O_NONBLOCK a pipe there would hold the open for good; on a regular
    // file the flag changes nothing.
    int file = ::open(native_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (file < 0 && errno == ENOENT) {
        file = ::open(native_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_CREAT | O_EXCL, 0666);
        created = file >= 0;
    }
    if (file < 0) {
        return false;
    }
    struct stat status {};
    bool written = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
    const off_t old_size = status.st_size;
    const off_t new_size = static_cast<off_t>(bytes.size());
    if (written && new_size > 0) {
        written = ::posix_fallocate(file, 0, new_size) == 0;
        if (!written) {
            // Nothing was written yet: only a grown size to take back.
            struct stat after {};
            if (::fstat(file, &after) == 0 && after.st_size > old_size) {
                (void)::ftruncate(file, old_size);
            }
            ::close(file);
            if (created) {
                ::unlink(native_path.c_str());
            }
            return false;
        }
    }
    size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t count = ::pwrite(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        done += written ? static_cast<size_t>(count) : 0;
    }
    written = written && ::ftruncate(file, new_size) == 0;
    int synced;
    do {
        synced = ::fsync(file);
    } while (synced != 0 && errno == EINTR);
    written = written && synced == 0;
    return ::close(file) == 0 && written;
}

std::string PCFileSystem::string_for(const std::wstring&)
{
    return std::string();
}

bool PCFileSystem::exists(const std::wstring& path)
{
    boost::system::error_code error;
    return fs::exists(native(path), error);
}

bool PCFileSystem::last_write_time(const std::wstring& path, int64_t& time)
{
    const fs::path native_path = native(path);
    boost::system::error_code error;
    if (!fs::exists(native_path, error)) {
        return false;
    }
    const std::time_t written = fs::last_write_time(native_path, error);
    if (error) {
        return false;
    }
    time = static_cast<int64_t>(written);
    return true;
}

} // namespace kq::file_system_pc

/*
 * Wraps the PC file system so that paths inside one folder fail as a full or read-only disk would,
 * while other paths go straight through. is_faulty decides per path: a fault must be set, and the
 * path must start with the folder and its slash. The remainder must also be a listed name, unless
 * the list is empty. Writing calls then refuse, or, on a full disk, open a stream on the full
 * device.
 */
#include "support/FaultyDiskFileSystem.h"

#include <algorithm>
#include <utility>

#include "kq/file_system/UnicodeOFStream.h"
#include "kq/file_system/WideUnicodeOFStream.h"
#include "kq/system_tools/Utf8.h"

namespace kq::test_support {

namespace {

const wchar_t* const full_device = L"/dev/full";

// Opened as it stands: the disk's outputs would replace the device node.
template <class Stream, class Result>
std::shared_ptr<Result> open_full_device()
{
    auto stream = std::make_shared<Stream>(full_device);
    // A stream that did not open, or is in a bad state, is reported as no stream.
    return stream->is_open() && stream->good() ? stream : nullptr;
}

} // namespace

FaultyDiskFileSystem::FaultyDiskFileSystem(const std::string& folder)
    : m_folder(system_tools::from_utf8(folder) + L"/")
{
}

void FaultyDiskFileSystem::set_fault(Fault fault, std::vector<std::wstring> names)
{
    m_fault = fault;
    m_names = std::move(names);
}

bool FaultyDiskFileSystem::is_faulty(const std::wstring& path) const
{
    // The folder keeps its final slash, so with folder /a/b a path /a/bc/x does not match.
    if (m_fault == Fault::none || path.compare(0, m_folder.size(), m_folder) != 0) {
        return false;
    }
    // The whole remainder is compared, so a listed "save.dat" does not match "sub/save.dat".
    return m_names.empty() || std::find(m_names.begin(), m_names.end(), path.substr(m_folder.size())) != m_names.end();
}

std::shared_ptr<std::ostream> FaultyDiskFileSystem::open_output(const std::wstring& path)
{
    if (!is_faulty(path)) {
        return PCFileSystem::open_output(path);
    }
    // A read-only fault opens nothing: null tells the caller the file could not be opened.
    return m_fault == Fault::full ? open_full_device<file_system::UnicodeOFStream, std::ostream>() : nullptr;
}

std::shared_ptr<std::wostream> FaultyDiskFileSystem::open_wide_output(const std::wstring& path)
{
    if (!is_faulty(path)) {
        return PCFileSystem::open_wide_output(path);
    }
    return m_fault == Fault::full ? open_full_device<file_system::WideUnicodeOFStream, std::wostream>() : nullptr;
}

std::shared_ptr<std::ostream> FaultyDiskFileSystem::open_new_output(const std::wstring& path)
{
    if (!is_faulty(path)) {
        return PCFileSystem::open_new_output(path);
    }
    return m_fault == Fault::full ? open_full_device<file_system::UnicodeOFStream, std::ostream>() : nullptr;
}

bool FaultyDiskFileSystem::create_directory(const std::wstring& path)
{
    return !is_faulty(path) && PCFileSystem::create_directory(path);
}

bool FaultyDiskFileSystem::copy_file(const std::wstring& from, const std::wstring& to, bool overwrite)
{
    // Only the target is checked: copying out of the folder still works.
    return !is_faulty(to) && PCFileSystem::copy_file(from, to, overwrite);
}

// A rename takes no room: a full disk still makes it.
bool FaultyDiskFileSystem::replace_file(const std::wstring& from, const std::wstring& to)
{
    if (m_fault == Fault::read_only && (is_faulty(from) || is_faulty(to))) {
        return false;
    }
    return PCFileSystem::replace_file(from, to);
}

bool FaultyDiskFileSystem::overwrite_file(const std::wstring& path, const std::string& bytes)
{
    return !is_faulty(path) && PCFileSystem::overwrite_file(path, bytes);
}

bool FaultyDiskFileSystem::remove_file(const std::wstring& path)
{
    if (m_fault == Fault::read_only && is_faulty(path)) {
        return false;
    }
    return PCFileSystem::remove_file(path);
}

} // namespace kq::test_support

#pragma once

#include <string>
#include <vector>

#include "kq/file_system_pc/PCFileSystem.h"

namespace kq::test_support {

// The disk with a fault on one folder, as the game meets it in play. Full:
// files open for writing but every byte fails to go out, as on a full disk
// (the streams write to /dev/full), and nothing reserves room or copies in.
// Read-only: nothing in the folder opens for writing, is made, renamed,
// copied over or removed. Reads, and everything outside the folder, reach
// the disk as they are.
class FaultyDiskFileSystem : public file_system_pc::PCFileSystem
{
public:
    enum class Fault
    {
        none,
        full,
        read_only,
    };

    // folder: an absolute path, without a final "/".
    explicit FaultyDiskFileSystem(const std::string& folder);

    // names: the files of the folder that have the fault; every one when empty.
    void set_fault(Fault fault, std::vector<std::wstring> names = {});
    Fault fault() const { return m_fault; }

    std::shared_ptr<std::ostream> open_output(const std::wstring& path) override;
    std::shared_ptr<std::wostream> open_wide_output(const std::wstring& path) override;
    std::shared_ptr<std::ostream> open_new_output(const std::wstring& path) override;
    bool create_directory(const std::wstring& path) override;
    bool copy_file(const std::wstring& from, const std::wstring& to, bool overwrite) override;
    bool replace_file(const std::wstring& from, const std::wstring& to) override;
    bool overwrite_file(const std::wstring& path, const std::string& bytes) override;
    bool remove_file(const std::wstring& path) override;

private:
    bool is_faulty(const std::wstring& path) const;

    std::wstring m_folder;
    Fault m_fault = Fault::none;
    std::vector<std::wstring> m_names;
};

} // namespace kq::test_support

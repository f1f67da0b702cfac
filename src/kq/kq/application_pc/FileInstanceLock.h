#pragma once

#include <string>

#include "kq/application/BaseInstanceLock.h"

namespace kq::application_pc {

// The single-instance guard: an exclusive flock on "tova_merel.lock", which
// the kernel drops when the holder ends however it ends. The folder is
// $XDG_RUNTIME_DIR, else the per-user folder.
class FileInstanceLock : public application::BaseInstanceLock
{
public:
    FileInstanceLock();
    // Lock in the given folder instead.
    explicit FileInstanceLock(const std::string& folder);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    Status acquire() override;
    std::string error() const override;
    void release() override;

    static const char* const file_name;

private:
    bool find_folder(std::string& folder);

    std::string m_folder;
    std::string m_error;
    int m_descriptor = -1;
};

} // namespace kq::application_pc

/*
 * Implements the single-instance guard as a lock file. acquire picks a folder, opens or creates
 * the file and takes a non-blocking exclusive flock, keeping the descriptor as the held lock.
 * Failures leave a text for error(), and release or the destructor close the descriptor, which
 * drops the lock.
 */
#include "kq/application_pc/FileInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "kq/Exception.h"
#include "kq/application_pc/UserDataFolder.h"

namespace kq::application_pc {

const char* const FileInstanceLock::file_name = "tova_merel.lock";

FileInstanceLock::FileInstanceLock() = default;

FileInstanceLock::FileInstanceLock(const std::string& folder)
    : m_folder(folder)
{
}

FileInstanceLock::~FileInstanceLock()
{
    release();
}

bool FileInstanceLock::find_folder(std::string& folder)
{
    if (!m_folder.empty()) {
        folder = m_folder;
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty or relative XDG_RUNTIME_DIR is ignored.
    if (runtime != nullptr && runtime[0] == '/') {
        folder = runtime;
        return true;
    }
    try {
        folder = user_data_folder();
        return true;
    } catch (const Exception& failure) {
        // Only Exception is caught; any other exception leaves acquire.
        m_error = failure.message().format();
        return false;
    }
}

application::BaseInstanceLock::Status FileInstanceLock::acquire()
{
    // A second acquire while holding the lock succeeds without opening another descriptor.
    if (m_descriptor >= 0) {
        return Status::acquired;
    }
    m_error.clear();
    std::string folder;
    if (!find_folder(folder)) {
        return Status::failed;
    }
    const std::string path = folder + "/" + file_name;
    // No symlink is followed: a planted link must not make us create or lock
    // some other file. Close-on-exec keeps programs we start (the browser)
    // from inheriting the lock and blocking the next start.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        m_error = "The instance lock " + path + " cannot be opened: " + std::generic_category().message(errno);
        return Status::failed;
    }
    int result = 0;
    // Retried only when a signal interrupts the call; LOCK_NB means it never waits for the holder.
    do {
        result = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int code = errno;
        close(descriptor);
        // EWOULDBLOCK means another open file holds the lock; the lock file itself stays in place.
        if (code == EWOULDBLOCK) {
            return Status::held_elsewhere;
        }
        m_error = "The instance lock " + path + " cannot be taken: " + std::generic_category().message(code);
        return Status::failed;
    }
    // Set only on success, so m_descriptor is -1 exactly when the lock is not held.
    m_descriptor = descriptor;
    return Status::acquired;
}

std::string FileInstanceLock::error() const
{
    return m_error;
}

void FileInstanceLock::release()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

} // namespace kq::application_pc

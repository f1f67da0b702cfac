#include "kq/application_pc/CrashReport.h"

#include <cerrno>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace kq::application_pc {

const char* const crash_report_name = "minidump.dmp";

namespace {

constexpr int max_frames = 128;

bool write_text(int descriptor, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(descriptor, text, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

void write_crash_notice(const char* description)
{
    const char* const parts[] = {"Tova Merel: Quorin Vault crashed: ", description != nullptr ? description : "unknown",
                                 "\n"};
    for (const char* part : parts) {
        if (!write_text(STDERR_FILENO, part)) {
            return;
        }
    }
}

void prime_backtrace()
{
    // The first backtrace loads the unwinder library, which allocates.
    void* frames[2];
    backtrace(frames, 2);
}

bool write_minidump(const char* description)
{
    // Replacing instead of truncating: a read-only old report (left by an
    // earlier crash) is overwritten all the same, and a hard link or symlink
    // planted under this name never makes us write into another file.
    unlink(crash_report_name);
    const int descriptor =
        open(crash_report_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    bool written = write_text(descriptor, "Tova Merel: Quorin Vault crash report\nreason: ") &&
                   write_text(descriptor, description != nullptr ? description : "unknown") &&
                   write_text(descriptor, "\nbacktrace:\n");
    if (written) {
        void* frames[max_frames];
        const int count = backtrace(frames, max_frames);
        backtrace_symbols_fd(frames, count, descriptor);
    }
    if (close(descriptor) != 0) {
        written = false;
    }
    return written;
}

} // namespace kq::application_pc

/*
 * Finds and creates the game's per-user data folder. resolve_data_home picks a base from
 * XDG_DATA_HOME, HOME or the password entry, user_data_folder appends the maker and game folders,
 * and create_folders makes each missing component and checks that the end is a writable folder.
 * Every failure becomes an engine Exception naming the path and the system's reason.
 */
#include "kq/application_pc/UserDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kq/Exception.h"

namespace kq::application_pc {

namespace {

const char* const maker_folder = "/Olvarex";
const char* const game_folder = "/TovaMerel_QuorinVault_RD_1_0_0";

bool usable(const char* path)
{
    return path != nullptr && path[0] == '/';
}

std::string account_home()
{
    // sysconf can return -1 when there is no fixed limit, so 16384 bytes are used instead; a
    // buffer too small makes getpwuid_r fail and the result empty.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr) {
        return std::string();
    }
    return result->pw_dir;
}

std::string error_text(int code)
{
    return std::generic_category().message(code);
}

} // namespace

std::string resolve_data_home(const char* xdg_data_home, const char* home, const char* account_home)
{
    if (usable(xdg_data_home)) {
        return xdg_data_home;
    }
    if (usable(home)) {
        return std::string(home) + "/.local/share";
    }
    if (usable(account_home)) {
        return std::string(account_home) + "/.local/share";
    }
    return std::string();
}

FolderCreation create_folders(const std::string& path, std::string& error)
{
    if (path.empty() || path[0] != '/') {
        error = "not an absolute path";
        return FolderCreation::cannot_be_made;
    }
    // Each pass takes the prefix up to the next '/', so "/a/b" tries "/a" and then "/a/b" (find
    // gives npos and substr takes the whole path); "/" alone and prefixes ending in '/', from
    // doubled or trailing slashes, are skipped.
    std::size_t end = 0;
    while (end != std::string::npos) {
        end = path.find('/', end + 1);
        const std::string part = path.substr(0, end);
        if (part.empty() || part.back() == '/') {
            continue;
        }
        // EEXIST is accepted whatever kind of entry is there, so a file in the way is caught only
        // by the stat check below.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = part + ": " + error_text(errno);
            return FolderCreation::cannot_be_made;
        }
    }
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) {
        error = error_text(errno);
        return FolderCreation::cannot_be_made;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = "not a folder";
        return FolderCreation::cannot_be_made;
    }
    // Both write and search permission are needed to create files inside; access checks them with
    // the real user and group ids.
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        error = error_text(errno);
        return FolderCreation::not_writable;
    }
    return FolderCreation::ready;
}

std::string user_data_folder()
{
    const std::string base = resolve_data_home(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                               account_home().c_str());
    if (base.empty()) {
        throw Exception(ExceptionMessage("The per-user folder cannot be found: neither XDG_DATA_HOME nor a home "
                                         "folder is set"));
    }
    // maker_folder and game_folder each start with '/', so they join onto a base with no final
    // slash.
    const std::string folder = base + maker_folder + game_folder;
    std::string error;
    switch (create_folders(folder, error)) {
    case FolderCreation::ready:
        return folder;
    case FolderCreation::not_writable:
        throw Exception(ExceptionMessage("The per-user folder {0} is not writable: {1}", ExceptionArgument::text(folder),
                                         ExceptionArgument::text(error)));
    case FolderCreation::cannot_be_made:
        break;
    }
    throw Exception(ExceptionMessage("The per-user folder {0} cannot be made: {1}", ExceptionArgument::text(folder),
                                     ExceptionArgument::text(error)));
}

} // namespace kq::application_pc

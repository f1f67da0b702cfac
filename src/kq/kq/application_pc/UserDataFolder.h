#pragma once

#include <string>

namespace kq::application_pc {

// The folder under which the per-user folder lies: $XDG_DATA_HOME, else
// $HOME/.local/share, else the account's home + "/.local/share". Empty or
// relative values are skipped; the result is empty when none is usable.
std::string resolve_data_home(const char* xdg_data_home, const char* home, const char* account_home);

// What became of a folder that was asked for.
enum class FolderCreation
{
    ready,
    cannot_be_made,
    // It exists, but this process may not write into it.
    not_writable,
};

// Creates the missing folders of an absolute path, each with mode 0700, and
// checks that the path ends in a writable folder. The reason of a failure
// goes to `error`.
FolderCreation create_folders(const std::string& path, std::string& error);

// The game's per-user folder (options, profiles), without a final "/",
// created when missing. Throws the engine exception when it cannot be found
// or made: the game must not run on without a place for its saves.
std::string user_data_folder();

} // namespace kq::application_pc

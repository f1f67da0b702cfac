#pragma once

#include <string>

#include "kq/file_system/Url.h"

namespace kq::file_system {

// folder + "/" + name with one separator between them and no trailing "/";
// a name starting with "/" is joined inside the folder.
std::wstring join_path(const std::wstring& folder, const std::wstring& name);

// The same for a Url root; the result is normalised.
Url join_url(const Url& root, const std::wstring& tail);

// Whether a name read from data or user files stays inside the folder it is
// joined to: no ".." segment, no "\", no ":" (so no "://" nor drive), no NUL.
// A leading "/" is allowed: join_path puts it inside the folder.
bool is_safe_relative_name(const std::wstring& name);

} // namespace kq::file_system

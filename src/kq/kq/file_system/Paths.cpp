/*
 * Joins folders and Url roots with single slashes, and checks names from data for any way out of
 * their folder.
 */
#include "kq/file_system/Paths.h"

namespace kq::file_system {

std::wstring join_path(const std::wstring& folder, const std::wstring& name)
{
    std::wstring result = folder;
    if (!result.empty() && result.back() == L'/') {
        result.pop_back();
    }
    // Example: folder "a/" with name "/b" becomes "a" and then "a/b". An empty name gives "a/",
    // which the final trim cuts back to "a".
    if (name.empty() || name.front() != L'/') {
        result += L'/';
    }
    result += name;
    if (!result.empty() && result.back() == L'/') {
        result.pop_back();
    }
    return result;
}

Url join_url(const Url& root, const std::wstring& tail)
{
    std::wstring result = root.text();
    // Unlike join_path, an empty root adds no slash, so the tail stands alone.
    if (!result.empty()) {
        if (result.back() == L'/') {
            result.pop_back();
        }
        if (tail.empty() || tail.front() != L'/') {
            result += L'/';
        }
    }
    result += tail;
    if (!result.empty() && result.back() == L'/') {
        result.pop_back();
    }
    return Url(result);
}

bool is_safe_relative_name(const std::wstring& name)
{
    if (name.find_first_of(std::wstring(L"\\:\0", 3)) != std::wstring::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing "/" yield one last empty segment. The compare matches only a whole
    // ".." segment, so "..a" passes.
    while (start <= name.size()) {
        std::size_t end = name.find(L'/', start);
        if (end == std::wstring::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, L"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace kq::file_system

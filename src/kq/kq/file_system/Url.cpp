/*
 * Normalises the text once, at construction, so that equality, scheme and path are all plain
 * string operations on the stored text.
 */
#include "kq/file_system/Url.h"

#include <algorithm>

namespace kq::file_system {

namespace {

const std::wstring scheme_separator = L"://";

// One left-to-right pass over non-overlapping "//" (so "///" becomes "//"),
// then one trailing "/" dropped.
std::wstring collapse_slashes(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Example: "a///b" keeps one "/" for the first pair and then copies the third slash,
        // giving "a//b".
        if (text[i] == L'/' && i + 1 < text.size() && text[i + 1] == L'/') {
            result += L'/';
            i += 2;
        } else {
            result += text[i];
            ++i;
        }
    }
    if (!result.empty() && result.back() == L'/') {
        result.pop_back();
    }
    return result;
}

} // namespace

Url::Url(const std::wstring& text)
    : m_text(normalise(text))
{
}

Url::Url(const wchar_t* text)
    : Url(std::wstring(text))
{
}

std::wstring Url::normalise(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'\\', L'/');
    const std::size_t separator = text.find(scheme_separator);
    if (separator == std::wstring::npos) {
        return collapse_slashes(text);
    }
    const std::size_t rest = separator + scheme_separator.size();
    return text.substr(0, rest) + collapse_slashes(text.substr(rest));
}

std::wstring Url::scheme() const
{
    // Without a separator, find returns npos, and substr(0, npos) keeps the whole text.
    return m_text.substr(0, m_text.find(scheme_separator));
}

std::wstring Url::path() const
{
    const std::size_t separator = m_text.find(scheme_separator);
    if (separator == std::wstring::npos) {
        return std::wstring();
    }
    return m_text.substr(separator + scheme_separator.size());
}

} // namespace kq::file_system

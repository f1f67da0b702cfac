#pragma once

#include <string>

namespace kq::file_system {

// A file's name: scheme "://" path. Text given to a Url is normalised
// (backslashes to "/", doubled slashes collapsed, no trailing "/").
class Url
{
public:
    Url() = default;
    Url(const std::wstring& text);
    Url(const wchar_t* text);

    const std::wstring& text() const { return m_text; }
    // The text before the first "://", or the whole text without one.
    std::wstring scheme() const;
    // The text after the first "://"; empty without one.
    std::wstring path() const;

    bool operator==(const Url& other) const { return m_text == other.m_text; }
    bool operator!=(const Url& other) const { return m_text != other.m_text; }

private:
    static std::wstring normalise(std::wstring text);

    std::wstring m_text;
};

} // namespace kq::file_system

#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace kq::test {

// Sets the global C++ locale for a test and puts both it and the C locale
// back: putting back a named C++ locale also resets the C locale ("C" for
// the classic one), which would undo the UTF-8 setting of the process.
class GlobalLocaleGuard
{
public:
    explicit GlobalLocaleGuard(const std::locale& locale)
        : m_c_locale(std::setlocale(LC_ALL, nullptr))
        , m_previous(std::locale::global(locale))
    {
    }
    ~GlobalLocaleGuard()
    {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, m_c_locale.c_str());
    }

    GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
    GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

private:
    std::string m_c_locale;
    std::locale m_previous;
};

} // namespace kq::test

#include "kq/system_tools/Locale.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

#include <boost/filesystem/path.hpp>

#include "kq/system_tools/Utf8Facet.h"

namespace kq::system_tools {

void set_up_locale()
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::setlocale(LC_CTYPE, "C.utf8");
    }
    std::setlocale(LC_NUMERIC, "C");

    // Boost.Filesystem builds its default path locale from the environment
    // (std::locale("")) even when it is replaced, and a LANG naming a locale
    // that is not installed throws there. Point the environment for that one
    // call at "C", which always exists and, unlike a named locale, costs no
    // facet building; it runs before any other thread.
    std::optional<std::string> saved;
    if (const char* value = std::getenv("LC_ALL")) {
        saved = value;
    }
    setenv("LC_ALL", "C", 1);
    boost::filesystem::path::imbue(std::locale(std::locale::classic(), new Utf8Facet()));
    if (saved) {
        setenv("LC_ALL", saved->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

} // namespace kq::system_tools

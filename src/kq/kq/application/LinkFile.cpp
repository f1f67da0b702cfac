/*
 * Extracts the web address from the text of the link file. The text is split into lines at each
 * newline, and the first line whose key before '=' reads "url" in any letter case decides. Its
 * trimmed value is returned only if acceptable_url passes it, and empty text is returned
 * otherwise.
 */
#include "kq/application/LinkFile.h"

#include <cctype>
#include <cstddef>

namespace kq::application {

const char* const link_file_name = "rd.url";

namespace {

constexpr std::size_t max_url_length = 4096;

std::string trimmed(const std::string& text)
{
    const char* const blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(blanks);
    // The text is known to hold a non-blank character here. For "  a \r", first and last are both
    // 2, giving "a"; a trailing "\r" from CRLF files is dropped the same way.
    return text.substr(first, last - first + 1);
}

// Only text is lowered, so the second argument must already be lower case, or its capitals could
// never match.
bool equals_ignoring_case(const std::string& text, const std::string& lower_case)
{
    if (text.size() != lower_case.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower_case[i]) {
            return false;
        }
    }
    return true;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& lower_case_prefix)
{
    return text.size() >= lower_case_prefix.size() &&
           equals_ignoring_case(text.substr(0, lower_case_prefix.size()), lower_case_prefix);
}

// A web address and nothing a browser launcher could take for something else:
// the scheme, a host, and visible ASCII only (no spaces, controls or quotes
// that a later program might split on).
bool acceptable_url(const std::string& url)
{
    std::size_t host = 0;
    if (starts_with_ignoring_case(url, "http://")) {
        // host is the index just past "://": 7 for http and 8 for https.
        host = 7;
    } else if (starts_with_ignoring_case(url, "https://")) {
        host = 8;
    } else {
        return false;
    }
    if (url.size() <= host || url.size() > max_url_length || url[host] == '/') {
        return false;
    }
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') {
            return false;
        }
    }
    return true;
}

} // namespace

std::string link_url(const std::string& file_text)
{
    std::size_t begin = 0;
    // A leading UTF-8 byte order mark is skipped so it does not cling to the first key; on a text
    // shorter than three bytes compare simply reports unequal.
    if (file_text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        begin = 3;
    }
    // The <= lets a last line without a newline be read; afterwards begin is size + 1 and the loop
    // ends. Empty text gives one empty line and an empty result.
    while (begin <= file_text.size()) {
        std::size_t end = file_text.find('\n', begin);
        if (end == std::string::npos) {
            end = file_text.size();
        }
        const std::string line = file_text.substr(begin, end - begin);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && equals_ignoring_case(trimmed(line.substr(0, equals)), "url")) {
            const std::string url = trimmed(line.substr(equals + 1));
            // The first url line decides even when its address is refused, so later url lines are
            // never tried.
            return acceptable_url(url) ? url : std::string();
        }
        begin = end + 1;
    }
    return std::string();
}

} // namespace kq::application

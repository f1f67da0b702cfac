/*
 * Parses a wide-character dictionary source into a process-wide map of count-dependent text forms
 * and looks them up. Each entry is a header line whose first character picks how many text lines
 * follow ('-' three, '<' two, anything else one), then those lines. Parsing ends at
 * "<resource_end>", at the stream's end, or when a line fails to read. All map access happens
 * under one mutex.
 */
#include "kq/base_game/Dictionary.h"

#include <locale>

namespace kq::base_game {

namespace {

const std::wstring end_line = L"<resource_end>";

// One line without its line feed; false at the end of the stream (with
// nothing read) or for a line past the limit.
bool read_line(std::wistream& stream, std::wstring& line)
{
    line.clear();
    std::wistream::int_type c;
    bool any = false;
    while ((c = stream.get()) != std::wistream::traits_type::eof()) {
        any = true;
        if (c == L'\n') {
            return true;
        }
        // The limit is checked before appending, so a 1023-character line followed by a line feed
        // passes, while a 1024th character fails the read.
        if (line.size() == Dictionary::max_line_length) {
            return false;
        }
        line.push_back(std::wistream::traits_type::to_char_type(c));
    }
    // A last line with no line feed still counts; only a stream already at its end gives false.
    return any;
}

void drop_carriage_return(std::wstring& line)
{
    if (!line.empty() && line.back() == L'\r') {
        line.pop_back();
    }
}

std::string narrow_key(const std::wstring& text)
{
    std::string key;
    key.reserve(text.size());
    for (wchar_t c : text) {
        // Characters outside ASCII become '@', so keys that differ only there collide, and the
        // later one wins in parse.
        key.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '@');
    }
    return key;
}

} // namespace

Dictionary& Dictionary::instance()
{
    static Dictionary dictionary;
    return dictionary;
}

void Dictionary::parse(std::wistream& stream)
{
    std::wstring header;
    std::wstring lines[3];
    while (read_line(stream, header)) {
        drop_carriage_return(header);
        if (header == end_line) {
            return;
        }
        // A header is its kind character, the key and a closing character.
        if (header.size() < 2) {
            continue;
        }
        const int text_lines = header[0] == L'-' ? 3 : header[0] == L'<' ? 2 : 1;
        for (int i = 0; i < text_lines; ++i) {
            // A header without all its text lines ends parsing, and that partial entry is dropped.
            if (!read_line(stream, lines[i])) {
                return;
            }
            drop_carriage_return(lines[i]);
        }
        DictionaryEntry entry;
        entry.m_form1 = lines[0];
        if (text_lines == 3) {
            entry.m_form2 = lines[1];
            entry.m_form3 = lines[2];
            entry.m_kind = 1;
        } else if (text_lines == 2) {
            // With two lines, the second serves for both the 2-to-4 and the 5-or-more forms; with
            // one line, all three forms are equal.
            entry.m_form2 = entry.m_form3 = lines[1];
            entry.m_kind = 2;
        } else {
            entry.m_form2 = entry.m_form3 = lines[0];
            entry.m_kind = 0;
        }
        // Drops the kind character and the last character: header "-apple>" has size 7, and
        // substr(1, 5) gives "apple". A two-character header gives an empty key.
        const std::string key = narrow_key(header.substr(1, header.size() - 2));
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A repeated key replaces the earlier entry.
        m_entries[key] = std::move(entry);
    }
}

std::wstring Dictionary::lookup(const std::string& key, uint32_t count) const
{
    std::string lowered = key;
    // Only this copy is lowered, using the global locale; contains searches with the key exactly
    // as given.
    std::use_facet<std::ctype<char>>(std::locale()).tolower(&lowered[0], &lowered[0] + lowered.size());
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_entries.find(lowered);
        if (found != m_entries.end()) {
            const DictionaryEntry& entry = found->second;
            // A count of 0 or 1 gives m_form1, 2 to 4 gives m_form2, and 5 or more gives m_form3;
            // lookup("x", 3) returns m_form2.
            return count <= 1 ? entry.m_form1 : count <= 4 ? entry.m_form2 : entry.m_form3;
        }
    }
    std::wstring text;
    // The fallback widens each byte of the original, unlowered key by its unsigned value, with no
    // decoding of multi-byte text.
    for (char c : key) {
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return text;
}

bool Dictionary::contains(const std::string& key) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.count(key) != 0;
}

std::map<std::string, DictionaryEntry> Dictionary::entries() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so the caller can iterate it without holding the mutex.
    return m_entries;
}

void Dictionary::clear()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

} // namespace kq::base_game

#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <mutex>
#include <string>

#include "kq/base_game/DictionaryEntry.h"

namespace kq::base_game {

// The display texts that depend on a count, by lower-case key. Filled from a
// dictionary source at start-up and only read afterwards.
class Dictionary
{
public:
    static Dictionary& instance();

    // Adds the entries of a source (already decoded from UCS-2). The source
    // can be edited by hand: parsing stops at the end of the stream or at a
    // line past the length limit, and skips headers too short to hold a key.
    void parse(std::wistream& stream);

    // The form for the count, or the key's own text when it has no entry.
    std::wstring lookup(const std::string& key, uint32_t count) const;

    bool contains(const std::string& key) const;
    std::map<std::string, DictionaryEntry> entries() const;
    void clear();

    static constexpr size_t max_line_length = 1023;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, DictionaryEntry> m_entries;
};

} // namespace kq::base_game

/*
 * Reads and writes an options set as whitespace-separated key=value words. Loading fills a raw
 * text map; a typed getter makes a parameter once, seeded from that text. Saving copies each
 * parameter's text back into the map before writing every entry in key order.
 */
#include "kq/base_game/OptionsFile.h"

#include <locale>
#include <map>
#include <mutex>

#include "kq/Exception.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/OptionsStringParameter.h"
#include "kq/input_output/CappedInputBuffer.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(OptionsFile)

OptionsFile::OptionsFile() = default;

OptionsFile::~OptionsFile() = default;

void OptionsFile::load(std::istream& stream)
{
    // Words, not lines: a CR LF file, blank lines and a missing final line
    // feed read the same. The first "=" splits; a word without one is its
    // own value.
    // Whatever size the source reported, no more than the cap is taken.
    input_output::CappedInputBuffer capped(stream.rdbuf(), max_file_size + 1);
    // The classic locale makes the word splitting independent of the global locale.
    std::istream limited(&capped);
    limited.imbue(std::locale::classic());
    // Collected apart from m_raw_values, so an oversized source leaves the set unchanged.
    std::map<std::string, std::string> read;
    std::string word;
    while (limited >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) {
            // With duplicate keys the last word wins: "a=1 a=2" keeps 2.
            read[word] = word;
        } else {
            // For example, "x=a=b" gives key "x" and value "a=b", and "=v" gives an empty key.
            read[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    // The cap lets at most max_file_size + 1 bytes through, so reaching one past the limit means
    // the file was too large.
    if (capped.bytes_read() > max_file_size) {
        return;
    }
    // Merged over the existing raw values, so keys absent from this source keep their old text.
    for (auto& entry : read) {
        m_raw_values[entry.first] = std::move(entry.second);
    }
}

void OptionsFile::save(std::ostream& stream)
{
    for (const auto& entry : m_parameters) {
        m_raw_values[entry.first] = entry.second->to_string();
    }
    for (const auto& entry : m_raw_values) {
        stream << entry.first << '=' << entry.second << '\n';
        stream.flush();
    }
}

std::shared_ptr<OptionsFloatParameter> OptionsFile::float_parameter(const std::string& name, float value)
{
    return parameter<OptionsFloatParameter>(name, value);
}

std::shared_ptr<OptionsBoolParameter> OptionsFile::bool_parameter(const std::string& name, bool value)
{
    return parameter<OptionsBoolParameter>(name, value);
}

std::shared_ptr<OptionsStringParameter> OptionsFile::string_parameter(const std::string& name,
                                                                      const std::string& value)
{
    return parameter<OptionsStringParameter>(name, value);
}

template <class Kind, class Value>
std::shared_ptr<Kind> OptionsFile::parameter(const std::string& name, const Value& value)
{
    const std::lock_guard<std::mutex> lock(OptionsCache::options_mutex());
    const auto found = m_parameters.find(name);
    if (found != m_parameters.end()) {
        auto typed = std::dynamic_pointer_cast<Kind>(found->second);
        if (!typed) {
            KQ_THROW_UNREACHABLE("OptionsFile: option " + name + " asked for as two kinds");
        }
        return typed;
    }
    // A stored raw value overrides the default; later calls ignore their default argument.
    auto created = std::make_shared<Kind>(name, value);
    const auto raw = m_raw_values.find(name);
    if (raw != m_raw_values.end()) {
        created->from_string(raw->second);
    }
    m_parameters[name] = created;
    return created;
}

} // namespace kq::base_game

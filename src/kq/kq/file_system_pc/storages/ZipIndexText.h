#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <boost/archive/basic_archive.hpp>

#include "kq/file_system_pc/storages/ZipStorageFileData.h"
#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc::storages {

// The index file in exactly the form the serialisation library writes it,
// read in one pass instead of through the library's character-at-a-time
// parser, which was a noticeable part of the start. It recognises that form
// only; anything else is left to the library, so every index it accepts
// reads as the library reads it.
class ZipIndexText
{
public:
    // True when the text is a whole index in the written form with at most
    // max_count records; files then holds them. False leaves files empty.
    static bool read(std::string_view text, uint64_t max_count, std::vector<ZipStorageFileData>& files)
    {
        Cursor in(text);
        files.clear();
        if (!read_records(in, max_count, files)) {
            files.clear();
            return false;
        }
        return true;
    }

private:
    class Cursor
    {
    public:
        explicit Cursor(std::string_view text)
            : m_text(text)
        {
        }

        // The expected text, after white space.
        bool next(std::string_view expected)
        {
            skip_space();
            return exact(expected);
        }

        bool exact(std::string_view expected)
        {
            if (m_text.compare(m_at, expected.size(), expected) != 0) {
                return false;
            }
            m_at += expected.size();
            return true;
        }

        // An element holding a number: plain decimal digits only; signs,
        // spaces and overflow are the library's to judge.
        template <typename Number>
        bool element(std::string_view start, std::string_view end, Number& value)
        {
            if (!next(start)) {
                return false;
            }
            const std::size_t first = m_at;
            uint64_t result = 0;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
                const unsigned digit = unsigned(m_text[m_at] - '0');
                if (result > (std::numeric_limits<Number>::max() - digit) / 10) {
                    return false;
                }
                result = result * 10 + digit;
                ++m_at;
            }
            value = static_cast<Number>(result);
            return m_at > first && exact(end);
        }

        // Character data up to the next tag; entity references are the library's to decode.
        bool text(std::string& value)
        {
            const std::size_t end = m_text.find('<', m_at);
            if (end == std::string_view::npos) {
                return false;
            }
            const std::string_view data = m_text.substr(m_at, end - m_at);
            if (data.find('&') != std::string_view::npos) {
                return false;
            }
            value.assign(data);
            m_at = end;
            return true;
        }

        bool at_end()
        {
            skip_space();
            return m_at == m_text.size();
        }

    private:
        void skip_space()
        {
            while (m_at < m_text.size()
                   && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
                ++m_at;
            }
        }

        std::string_view m_text;
        std::size_t m_at = 0;
    };

    static bool read_records(Cursor& in, uint64_t max_count, std::vector<ZipStorageFileData>& files)
    {
        // Only this library's own version: older ones lay the list out
        // differently, newer ones it refuses.
        const std::string version =
            std::to_string(static_cast<unsigned>(boost::archive::BOOST_ARCHIVE_VERSION())) + "\">";
        uint64_t count = 0;
        uint32_t item_version = 0;
        if (!in.next("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>")
            || !in.next("<!DOCTYPE boost_serialization>")
            || !in.next("<boost_serialization signature=\"serialization::archive\" version=\"") || !in.exact(version)
            || !in.next("<m_files class_id=\"0\" tracking_level=\"0\" version=\"0\">")
            || !in.element("<count>", "</count>", count)
            || !in.element("<item_version>", "</item_version>", item_version) || count > max_count) {
            return false;
        }
        files.resize(count);
        std::string name;
        for (uint64_t i = 0; i < count; ++i) {
            ZipStorageFileData& file = files[i];
            if (!in.next(i == 0 ? "<item class_id=\"1\" tracking_level=\"0\" version=\"0\">" : "<item>")
                || !in.next("<name>") || !in.text(name) || !in.exact("</name>")
                || !in.element("<offset>", "</offset>", file.offset) || !in.element("<size>", "</size>", file.size)
                || !in.next("</item>")) {
                return false;
            }
            file.name = system_tools::from_utf8(name);
        }
        return in.next("</m_files>") && in.next("</boost_serialization>") && in.at_end();
    }
};

} // namespace kq::file_system_pc::storages

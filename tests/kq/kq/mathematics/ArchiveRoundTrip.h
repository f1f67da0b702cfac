/*
 * Serializes a value into a string through an XML, text or binary Boost archive and reads it back,
 * always under the item name "_this". save_archive and load_archive must be given the same
 * ArchiveKind and flags, since the header choice made when writing has to match what the reader
 * expects. all_archive_kinds lets a test loop over each kind, and archive_kind_name labels its
 * failure messages.
 */
#pragma once

#include <sstream>
#include <string>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>

// Writes and reads values the way the engine's files do: one named value "_this".
namespace kq_test {

enum class ArchiveKind
{
    xml,
    text,
    binary,
};

inline const char* archive_kind_name(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::xml:
        return "xml";
    case ArchiveKind::text:
        return "text";
    case ArchiveKind::binary:
        return "binary";
    }
    // Reached only for a value outside the three enumerators, such as one made by a cast.
    return "?";
}

constexpr ArchiveKind all_archive_kinds[] = {ArchiveKind::xml, ArchiveKind::text, ArchiveKind::binary};

template <class T>
std::string save_archive(const T& value, ArchiveKind kind, unsigned int flags = 0)
{
    // Binary mode keeps the stream from translating line ends, which would alter the bytes of a
    // binary archive.
    std::ostringstream stream(std::ios::binary);
    {
        // Each archive is scoped so its destructor finishes the output, such as the closing XML
        // tags, before stream.str() copies it.
        switch (kind) {
        case ArchiveKind::xml: {
            boost::archive::xml_oarchive archive(stream, flags);
            archive << boost::serialization::make_nvp("_this", value);
            break;
        }
        case ArchiveKind::text: {
            boost::archive::text_oarchive archive(stream, flags);
            archive << boost::serialization::make_nvp("_this", value);
            break;
        }
        case ArchiveKind::binary: {
            boost::archive::binary_oarchive archive(stream, flags);
            archive << boost::serialization::make_nvp("_this", value);
            break;
        }
        }
    }
    return stream.str();
}

template <class T>
void load_archive(const std::string& data, ArchiveKind kind, T& value, unsigned int flags = 0)
{
    // The stream reads a copy of data; value is overwritten by whatever the archive holds.
    std::istringstream stream(data, std::ios::binary);
    switch (kind) {
    case ArchiveKind::xml: {
        boost::archive::xml_iarchive archive(stream, flags);
        archive >> boost::serialization::make_nvp("_this", value);
        break;
    }
    case ArchiveKind::text: {
        boost::archive::text_iarchive archive(stream, flags);
        archive >> boost::serialization::make_nvp("_this", value);
        break;
    }
    case ArchiveKind::binary: {
        boost::archive::binary_iarchive archive(stream, flags);
        archive >> boost::serialization::make_nvp("_this", value);
        break;
    }
    }
}

} // namespace kq_test

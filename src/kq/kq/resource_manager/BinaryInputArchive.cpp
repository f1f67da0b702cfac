/*
 * Reads strings, wide strings and flags for the binary input archive, then instantiates the
 * serialisation library's binary archive templates for it. Each string grows one piece at a time,
 * so its stored length is trusted only as far as bytes actually arrive. Each flag is one checked
 * byte.
 */
#include "kq/resource_manager/BinaryInputArchive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>

namespace kq::resource_manager {

namespace {

// Large enough that real strings take one piece.
constexpr std::size_t piece_bytes = 64 * 1024;

// Accepts only the bytes 0 and 1; any other value, such as 2 from damaged data, throws instead of
// being taken as true.
template <class Archive>
bool load_flag(Archive& archive)
{
    uint8_t byte = 0;
    archive.load_binary(&byte, 1);
    if (byte > 1) {
        throw std::runtime_error("binary archive: a flag is neither 0 nor 1");
    }
    return byte == 1;
}

} // namespace

BinaryInputArchive::BinaryInputArchive(std::istream& stream, unsigned int flags)
    : Base(stream, flags)
{
    // Reads the archive header as the flags allow; its signature string comes through
    // load(std::string&) below.
    init(flags);
}

void BinaryInputArchive::load(std::string& text)
{
    std::size_t length = 0;
    Base::load(length);
    // Cleared first so that a string reused by the caller holds only what this read gives.
    text.clear();
    // Example: a stored length of 150000 reads pieces of 65536, 65536 and 18928 bytes. If the
    // stream ends early, load_binary raises during a piece, so the string never grew past what was
    // read plus one piece.
    while (length > 0) {
        const std::size_t piece = std::min(length, piece_bytes);
        const std::size_t start = text.size();
        text.resize(start + piece);
        load_binary(&text[start], piece);
        length -= piece;
    }
}

void BinaryInputArchive::load(std::wstring& text)
{
    std::size_t length = 0;
    Base::load(length);
    text.clear();
    // Pieces count wchar_t units: 32768 with a 2-byte wchar_t, 16384 with a 4-byte one, so each
    // piece is still 64 KiB.
    const std::size_t piece_units = piece_bytes / sizeof(wchar_t);
    while (length > 0) {
        const std::size_t piece = std::min(length, piece_units);
        const std::size_t start = text.size();
        text.resize(start + piece);
        load_binary(&text[start], piece * sizeof(wchar_t));
        length -= piece;
    }
}

void BinaryInputArchive::load(bool& value)
{
    value = load_flag(*this);
}

void BinaryInputArchive::load(boost::archive::tracking_type& value)
{
    value = boost::archive::tracking_type(load_flag(*this));
}

} // namespace kq::resource_manager

namespace boost::archive {

// Explicit instantiations for this archive; the template definitions come from the .ipp files
// included in this file.
template class detail::archive_serializer_map<kq::resource_manager::BinaryInputArchive>;
template class basic_binary_iprimitive<kq::resource_manager::BinaryInputArchive, std::istream::char_type,
                                       std::istream::traits_type>;
template class basic_binary_iarchive<kq::resource_manager::BinaryInputArchive>;
template class binary_iarchive_impl<kq::resource_manager::BinaryInputArchive, std::istream::char_type,
                                    std::istream::traits_type>;

} // namespace boost::archive

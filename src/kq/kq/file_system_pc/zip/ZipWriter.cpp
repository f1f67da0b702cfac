/*
 * Collects entries in memory. bytes lays out each local header with its data and optional
 * descriptor, builds the central records alongside, then appends the directory and the end record.
 * Every offset and size is written as 32 bits, and every count and length as 16 bits.
 */
#include "kq/file_system_pc/zip/ZipWriter.h"

#include <algorithm>

#include <zlib.h>

#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc::zip {

namespace {

constexpr uint16_t version_needed = 20;
constexpr uint16_t flag_data_descriptor = 1 << 3;
constexpr uint16_t flag_utf8_name = 1 << 11;
constexpr uint16_t fixed_time = 0;
constexpr uint16_t fixed_date = (0 << 9) | (1 << 5) | 1; // 1980-01-01

// Little-endian: 0x1234 goes out as 0x34, then 0x12.
void put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    // The low half goes first, so 0x12345678 gives the bytes 78 56 34 12.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

void ZipWriter::add_file(const std::wstring& name, const std::string& data)
{
    Entry entry;
    entry.name = name;
    entry.data = data;
    add_entry(entry);
}

void ZipWriter::add_entry(const Entry& entry)
{
    m_entries.push_back(entry);
}

void ZipWriter::set_comment(const std::string& comment)
{
    m_comment = comment;
}

std::string ZipWriter::bytes() const
{
    std::string out;
    std::string central;
    for (const Entry& entry : m_entries) {
        const std::string name = system_tools::to_utf8(entry.name);
        // In UTF-8 only the bytes of non-ASCII characters have the high bit set, so bit 11 is set
        // only when the name needs it.
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
        const uint16_t flags = (ascii ? 0 : flag_utf8_name) | (entry.data_descriptor ? flag_data_descriptor : 0);
        // The CRC covers the bytes exactly as stored, whatever the method.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const uint32_t compressed_size = static_cast<uint32_t>(entry.data.size());
        const uint32_t size = entry.method == 0 ? compressed_size : entry.uncompressed_size;
        // With a descriptor and no request for local sizes, the local header's CRC and both sizes
        // are zero, and only the descriptor and the central record carry them.
        const bool local_sizes = !entry.data_descriptor || entry.sizes_in_local_header;
        // Taken before the header is written, this offset is where the central record points.
        const uint32_t local_offset = static_cast<uint32_t>(out.size());

        put32(out, 0x04034b50);
        put16(out, version_needed);
        put16(out, flags);
        put16(out, entry.method);
        put16(out, fixed_time);
        put16(out, fixed_date);
        put32(out, local_sizes ? crc : 0);
        put32(out, local_sizes ? compressed_size : 0);
        put32(out, local_sizes ? size : 0);
        put16(out, static_cast<uint32_t>(name.size()));
        put16(out, 0);
        out += name;
        out += entry.data;
        if (entry.data_descriptor) {
            put32(out, 0x08074b50);
            put32(out, crc);
            put32(out, compressed_size);
            put32(out, size);
        }

        // The central record repeats the flags, method and sizes, writes version 20 as both
        // made-by and needed, and has no extra field, comment or attributes.
        put32(central, 0x02014b50);
        put16(central, version_needed);
        put16(central, version_needed);
        put16(central, flags);
        put16(central, entry.method);
        put16(central, fixed_time);
        put16(central, fixed_date);
        put32(central, crc);
        put32(central, compressed_size);
        put32(central, size);
        put16(central, static_cast<uint32_t>(name.size()));
        put16(central, 0); // extra field
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, local_offset);
        central += name;
    }
    // The directory starts right after the last entry.
    const uint32_t directory_offset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    // Both disk numbers are zero, and the entry count appears twice, once for this disk and once
    // in all.
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(m_entries.size()));
    put16(out, static_cast<uint32_t>(m_entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, directory_offset);
    put16(out, static_cast<uint32_t>(m_comment.size()));
    out += m_comment;
    return out;
}

bool ZipWriter::write(std::ostream& out) const
{
    // The whole archive is built in memory before the single write.
    const std::string data = bytes();
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    return static_cast<bool>(out);
}

} // namespace kq::file_system_pc::zip

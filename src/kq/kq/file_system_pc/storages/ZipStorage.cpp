#include "kq/file_system_pc/storages/ZipStorage.h"

#include <array>
#include <iterator>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>

#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/storages/ZipIndexList.h"
#include "kq/file_system_pc/storages/ZipIndexText.h"
#include "kq/file_system_pc/zip/ZipBuffer.h"
#include "kq/file_system_pc/zip/ZipException.h"
#include "kq/file_system_pc/zip/ZipInputStream.h"
#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc::storages {

namespace {

constexpr uint32_t local_header_signature = 0x04034b50;
constexpr uint32_t central_header_signature = 0x02014b50;
constexpr uint32_t end_record_signature = 0x06054b50;
constexpr uint32_t extra_data_signature = 0x08064b50;
constexpr uint32_t digital_signature_signature = 0x05054b50;
constexpr uint32_t data_descriptor_signature = 0x08074b50;
constexpr uint64_t end_record_bytes = 22;
constexpr uint16_t flag_data_descriptor = 8;

const char* const central_error = "read_central_directory_file_header_real error!!!";
const char* const compress_error = "Zip: Compress method unsuported!";
const char* const name_error = "Zip: File name not found!";
const char* const signature_error = "Zip: Signature not supported!";
const char* const outside_error = "Zip: Record outside the archive!";
const char* const descriptor_error = "Zip: Data descriptor entry without sizes!";
const char* const open_error = "Zip: Archive not opened!";

[[noreturn]] void fail(const char* text)
{
    throw zip::ZipException(ExceptionMessage(text));
}

uint64_t stream_size(std::istream& in)
{
    in.clear();
    in.seekg(0, std::ios_base::end);
    const std::streamoff size = in.tellg();
    in.clear();
    in.seekg(0);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

// Little-endian reads that never pass the archive's end.
class ArchiveReader
{
public:
    explicit ArchiveReader(std::istream& in)
        : m_in(in)
        , m_size(stream_size(in))
    {
    }

    uint64_t size() const { return m_size; }
    uint64_t position() const { return m_position; }

    bool seek(uint64_t position)
    {
        if (position > m_size) {
            return false;
        }
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(position));
        m_position = position;
        return static_cast<bool>(m_in);
    }

    bool skip(uint64_t count) { return count <= m_size - m_position && seek(m_position + count); }

    bool read(void* data, uint64_t count)
    {
        if (count > m_size - m_position) {
            return false;
        }
        m_in.read(static_cast<char*>(data), static_cast<std::streamsize>(count));
        if (static_cast<uint64_t>(m_in.gcount()) != count) {
            return false;
        }
        m_position += count;
        return true;
    }

    bool read_u32(uint32_t& value)
    {
        std::array<unsigned char, 4> bytes;
        if (!read(bytes.data(), bytes.size())) {
            return false;
        }
        value = u32(bytes.data());
        return true;
    }

    bool read_u16(uint16_t& value)
    {
        std::array<unsigned char, 2> bytes;
        if (!read(bytes.data(), bytes.size())) {
            return false;
        }
        value = u16(bytes.data());
        return true;
    }

    bool read_text(uint16_t length, std::string& text)
    {
        text.assign(length, '\0');
        return read(text.data(), length);
    }

    static uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
    static uint32_t u32(const unsigned char* p)
    {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
            | (static_cast<uint32_t>(p[3]) << 24);
    }

private:
    std::istream& m_in;
    uint64_t m_size;
    uint64_t m_position = 0;
};

// Entry names are UTF-8, whatever the archive's language flag says.
std::wstring entry_name(const std::string& bytes)
{
    return system_tools::from_utf8(bytes);
}

void check_inside(const ArchiveReader& reader, const ZipStorageFileData& file)
{
    if (file.offset > reader.size() || file.size > reader.size() - file.offset) {
        fail(outside_error);
    }
}

// One central record and the local header it points at; the reader stands at
// the record and is left at the next one.
bool read_central_record(ArchiveReader& reader, ZipStorageFileData& file)
{
    uint32_t signature = 0;
    std::array<unsigned char, 42> body;
    if (!reader.read_u32(signature) || signature != central_header_signature || !reader.read(body.data(), body.size())) {
        fail(central_error);
    }
    const uint16_t method = ArchiveReader::u16(&body[6]);
    const uint32_t compressed_size = ArchiveReader::u32(&body[16]);
    const uint32_t size = ArchiveReader::u32(&body[20]);
    const uint16_t name_length = ArchiveReader::u16(&body[24]);
    const uint16_t extra_length = ArchiveReader::u16(&body[26]);
    const uint16_t comment_length = ArchiveReader::u16(&body[28]);
    const uint32_t local_offset = ArchiveReader::u32(&body[38]);

    if (compressed_size == 0) {
        // Folders and empty files.
        if (!reader.skip(uint64_t(name_length) + extra_length + comment_length)) {
            fail(central_error);
        }
        return false;
    }
    if (method != 0) {
        fail(compress_error);
    }
    std::string name;
    if (!reader.read_text(name_length, name)) {
        fail(central_error);
    }
    file.name = entry_name(name);
    const uint64_t next = reader.position() + extra_length + comment_length;

    std::array<unsigned char, 26> local;
    if (!reader.seek(local_offset) || !reader.read_u32(signature) || signature != local_header_signature
        || !reader.read(local.data(), local.size())) {
        fail(central_error);
    }
    // The local name and extra lengths place the data; the sizes come from the
    // central record, which also holds them for entries with a data descriptor.
    file.offset = reader.position() + ArchiveReader::u16(&local[22]) + ArchiveReader::u16(&local[24]);
    file.size = size;
    check_inside(reader, file);
    if (!reader.seek(next)) {
        fail(central_error);
    }
    return file.size != 0;
}

// One local header of the walk, its signature already read.
bool read_local_record(ArchiveReader& reader, ZipStorageFileData& file)
{
    std::array<unsigned char, 26> body;
    if (!reader.read(body.data(), body.size())) {
        fail(outside_error);
    }
    const uint16_t flags = ArchiveReader::u16(&body[2]);
    const uint16_t method = ArchiveReader::u16(&body[4]);
    const uint32_t compressed_size = ArchiveReader::u32(&body[14]);
    const uint32_t size = ArchiveReader::u32(&body[18]);
    const uint16_t name_length = ArchiveReader::u16(&body[22]);
    const uint16_t extra_length = ArchiveReader::u16(&body[24]);
    if (method != 0) {
        fail(compress_error);
    }
    if (name_length == 0) {
        fail(name_error);
    }
    std::string name;
    if (!reader.read_text(name_length, name) || !reader.skip(extra_length)) {
        fail(outside_error);
    }
    file.name = entry_name(name);
    file.offset = reader.position();
    if ((flags & flag_data_descriptor) != 0 && compressed_size == 0) {
        // Without sizes in the header the walk cannot find where the data ends.
        fail(descriptor_error);
    }
    if (!reader.skip(compressed_size)) {
        fail(outside_error);
    }
    file.size = size;
    if ((flags & flag_data_descriptor) != 0) {
        // The descriptor may start with its own signature.
        const uint64_t descriptor = reader.position();
        uint32_t first = 0;
        if (!reader.read_u32(first)) {
            fail(outside_error);
        }
        if (first != data_descriptor_signature && !reader.seek(descriptor)) {
            fail(outside_error);
        }
        std::array<unsigned char, 12> fields;
        if (!reader.read(fields.data(), fields.size())) {
            fail(outside_error);
        }
        file.size = ArchiveReader::u32(&fields[8]);
    }
    check_inside(reader, file);
    return file.size != 0;
}

// One record of the walk; true when it is an entry to list.
bool read_any_record(ArchiveReader& reader, ZipStorageFileData& file, bool& at_end)
{
    uint32_t signature = 0;
    if (!reader.read_u32(signature)) {
        at_end = true;
        return false;
    }
    bool skipped = true;
    switch (signature) {
    case local_header_signature:
        return read_local_record(reader, file);
    case extra_data_signature: {
        uint32_t length = 0;
        skipped = reader.read_u32(length) && reader.skip(length);
        break;
    }
    case central_header_signature: {
        std::array<unsigned char, 42> body;
        skipped = reader.read(body.data(), body.size())
            && reader.skip(uint64_t(ArchiveReader::u16(&body[24])) + ArchiveReader::u16(&body[26])
                           + ArchiveReader::u16(&body[28]));
        break;
    }
    case digital_signature_signature: {
        uint16_t length = 0;
        skipped = reader.read_u16(length) && reader.skip(length);
        break;
    }
    case end_record_signature: {
        std::array<unsigned char, 18> body;
        skipped = reader.read(body.data(), body.size()) && reader.skip(ArchiveReader::u16(&body[16]));
        break;
    }
    default:
        fail(signature_error);
    }
    if (!skipped) {
        fail(outside_error);
    }
    return false;
}

// A stream's whole text, sized by the stream and read in blocks rather than
// character by character, which was most of the index's reading time.
std::string read_whole(std::istream& in)
{
    std::string text(stream_size(in), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    // Whatever a stream that cannot tell its size still holds.
    std::array<char, 64 * 1024> block;
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) {
        text.append(block.data(), std::size_t(in.gcount()));
    }
    return text;
}

// The index through the serialisation library, for every form but the one
// ZipIndexText reads; false when it does not read.
bool read_with_library(std::string text, std::vector<ZipStorageFileData>& files)
{
    // The library's archive destructor parses the closing tag and ends the
    // process when the text runs out first; two trailing '>' always give it
    // a tag to parse, and no successful read can use both.
    const uint64_t index_size = text.size();
    text += ">>";
    std::istringstream index_text(std::move(text));
    try {
        // The library's end-tag check reads past the expected name when the
        // tag read is longer; the structure is still parsed without it.
        boost::archive::xml_iarchive ar(index_text, boost::archive::no_xml_tag_checking);
        ZipIndexList list(files, index_size);
        ar >> boost::serialization::make_nvp("m_files", list);
    } catch (const boost::archive::archive_exception&) {
        return false;
    }
    return true;
}

} // namespace

ZipStorage::ZipStorage(const std::shared_ptr<file_system::BaseFileSystem>& parent, const std::wstring& archive_path)
    : m_parent(parent)
    , m_archive_path(archive_path)
{
}

void ZipStorage::load()
{
    if (!load_cache()) {
        scan();
    }
}

bool ZipStorage::load_cache()
{
    const auto index = m_parent->open_input(m_archive_path + L".cache");
    if (!index) {
        return false;
    }
    const auto archive = m_parent->open_input(m_archive_path);
    if (!archive) {
        return false;
    }
    const uint64_t archive_size = stream_size(*archive);
    std::string text = read_whole(*index);
    // An index that does not read or does not fit the archive is stale or
    // broken; the archive itself is the authority then.
    std::vector<ZipStorageFileData> files;
    if (!ZipIndexText::read(text, text.size() / ZipIndexList::min_record_bytes, files)
        && !read_with_library(std::move(text), files)) {
        return false;
    }
    for (const ZipStorageFileData& file : files) {
        if (file.offset > archive_size || file.size > archive_size - file.offset) {
            return false;
        }
    }
    m_files = std::move(files);
    return true;
}

void ZipStorage::scan()
{
    const auto archive = m_parent->open_input(m_archive_path);
    if (!archive) {
        fail(open_error);
    }
    ArchiveReader reader(*archive);
    m_files.clear();

    uint32_t signature = 0;
    if (reader.size() >= end_record_bytes && reader.seek(reader.size() - end_record_bytes)
        && reader.read_u32(signature) && signature == end_record_signature) {
        std::array<unsigned char, 18> body;
        if (!reader.read(body.data(), body.size())) {
            fail(central_error);
        }
        const uint16_t count = ArchiveReader::u16(&body[6]);
        const uint32_t directory = ArchiveReader::u32(&body[12]);
        if (!reader.seek(directory)) {
            fail(central_error);
        }
        for (uint32_t i = 0; i < count; ++i) {
            ZipStorageFileData file;
            if (read_central_record(reader, file)) {
                m_files.push_back(file);
            }
        }
    } else {
        if (!reader.seek(0)) {
            fail(open_error);
        }
        for (bool at_end = false; !at_end;) {
            ZipStorageFileData file;
            if (read_any_record(reader, file, at_end)) {
                m_files.push_back(file);
            }
        }
    }
    m_files.shrink_to_fit();
}

void ZipStorage::for_each_file(const FileCallback& callback)
{
    for (const ZipStorageFileData& file : m_files) {
        callback(&file);
    }
}

std::shared_ptr<std::istream> ZipStorage::open_input(const BaseStorageFileData& entry)
{
    const auto* file = dynamic_cast<const ZipStorageFileData*>(&entry);
    if (file == nullptr) {
        KQ_THROW_UNREACHABLE("ZipStorage::open_input");
    }
    // On disk, one descriptor read at positions serves every entry stream.
    if (const std::shared_ptr<zip::ArchiveFile> shared = shared_file()) {
        return std::make_shared<zip::ZipInputStream>(std::make_shared<zip::ZipBuffer>(shared, file->offset, file->size));
    }
    // Elsewhere every entry stream has an archive stream, and a file position, of its own.
    auto archive = m_parent->open_input(m_archive_path);
    if (!archive) {
        return nullptr;
    }
    return std::make_shared<zip::ZipInputStream>(std::make_shared<zip::ZipBuffer>(archive, file->offset, file->size));
}

std::shared_ptr<zip::ArchiveFile> ZipStorage::shared_file()
{
    if (dynamic_cast<PCFileSystem*>(m_parent.get()) == nullptr) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(m_file_mutex);
    if (!m_file) {
        m_file = zip::ArchiveFile::open(system_tools::to_utf8(m_archive_path));
    }
    return m_file;
}

std::shared_ptr<std::ostream> ZipStorage::open_output(const BaseStorageFileData&)
{
    return nullptr;
}

} // namespace kq::file_system_pc::storages

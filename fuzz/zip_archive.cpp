// Mounts arbitrary bytes as a zip archive and as its index file, then reads
// every listed entry. A listed entry must lie inside the archive and read back
// exactly its bytes; anything else than a ZipException from the mount is a bug.
// An index the one-pass reader accepts must read the same through the
// serialisation library.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>

#include "kq/Exception.h"
#include "kq/file_system/BaseFileSystem.h"
#include "kq/file_system_pc/storages/ZipIndexList.h"
#include "kq/file_system_pc/storages/ZipIndexText.h"
#include "kq/file_system_pc/storages/ZipStorage.h"
#include "kq/file_system_pc/zip/ZipIndexWriter.h"
#include "kq/file_system_pc/zip/ZipWriter.h"
#include "kq/system_tools/Locale.h"

namespace {

using kq::file_system_pc::storages::ZipIndexList;
using kq::file_system_pc::storages::ZipIndexText;
using kq::file_system_pc::storages::ZipStorage;
using kq::file_system_pc::storages::ZipStorageFileData;
using kq::file_system_pc::zip::ZipIndexWriter;
using kq::file_system_pc::zip::ZipWriter;

// An in-memory file system keyed by path: each open_input gives a new stream over a copy of the
// stored bytes, so every open starts at zero. A path not stored gives nullptr, which is how a
// mount without an index sees no a.wqs.cache. Every directory or file change reports failure.
class MemoryFileSystem : public kq::file_system::BaseFileSystem
{
public:
    std::shared_ptr<std::istream> open_input(const std::wstring& path) override
    {
        const auto found = m_files.find(path);
        if (found == m_files.end()) {
            return nullptr;
        }
        return std::make_shared<std::istringstream>(found->second);
    }
    bool create_directory(const std::wstring&) override { return false; }
    bool remove_directory(const std::wstring&) override { return false; }
    bool remove_file(const std::wstring&) override { return false; }

    std::map<std::wstring, std::string> m_files;
};

// An archive built by ZipWriter, paired with the index written from scanning it.
struct Sample
{
    std::string archive;
    std::string index;
};

// Filled once before any input; the four samples are picked by an input's second byte, modulo
// their count.
std::vector<Sample> g_samples;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The index holds whatever files the scan listed, even when the scan threw partway, so a refused
// sample still gets an index.
Sample make_sample(const ZipWriter& writer)
{
    Sample sample;
    sample.archive = writer.bytes();
    auto memory = std::make_shared<MemoryFileSystem>();
    memory->m_files[L"a.wqs"] = sample.archive;
    ZipStorage storage(memory, L"a.wqs");
    try {
        storage.scan();
    } catch (const kq::Exception&) {
        // Samples the walk refuses (a data descriptor without sizes) still fuzz the reader.
    }
    std::ostringstream index;
    ZipIndexWriter::write(index, storage.files());
    sample.index = index.str();
    return sample;
}

// The samples cover a directory entry, non-ASCII names, two names differing only in case, an
// archive comment, and a data-descriptor entry without and with sizes in its local header.
void make_samples()
{
    ZipWriter plain;
    plain.add_file(L"en_rd/textures/x.png", std::string(300, 'x'));
    plain.add_file(L"en_rd/", "");
    plain.add_file(L"\u00e9t\u00e9/\u65e5.txt", "utf8");
    plain.add_file(L"EN_RD/Textures/X.PNG", "dup");
    g_samples.push_back(make_sample(plain));
    // The first sample already holds its own bytes, so the second is the same entries plus a
    // comment.
    plain.set_comment("comment");
    g_samples.push_back(make_sample(plain));

    ZipWriter described;
    ZipWriter::Entry entry;
    entry.name = L"streamed.bin";
    entry.data = std::string(70, 's');
    entry.data_descriptor = true;
    described.add_entry(entry);
    described.add_file(L"after", "a");
    g_samples.push_back(make_sample(described));
    // The same entry again, now with its sizes in the local header, so this sample differs from
    // the third only by that flag and a comment.
    entry.sizes_in_local_header = true;
    ZipWriter sized;
    sized.add_entry(entry);
    sized.add_file(L"after", "a");
    sized.set_comment("c");
    g_samples.push_back(make_sample(sized));
}

// Reads every entry in blocks, by character and with seeks.
void read_entries(ZipStorage& storage, const std::string& archive)
{
    for (const ZipStorageFileData& file : storage.files()) {
        // Written as a subtraction so that offset plus size cannot overflow.
        check(file.offset <= archive.size() && file.size <= archive.size() - file.offset);
        auto in = storage.open_input(file);
        check(in != nullptr);
        std::string read;
        char chunk[4096];
        // The last block sets failbit yet leaves gcount above zero, so the condition still appends
        // that tail; the loop ends on a read that gives nothing.
        while (in->read(chunk, sizeof(chunk)) || in->gcount() > 0) {
            read.append(chunk, static_cast<std::size_t>(in->gcount()));
        }
        check(!in->bad());
        check(read == archive.substr(static_cast<std::size_t>(file.offset), file.size));

        // The read loop left eof and fail set, and seekg would do nothing while they stay.
        in->clear();
        in->seekg(file.size / 2);
        check(static_cast<uint64_t>(in->tellg()) == file.size / 2);
        const int c = in->get();
        // For an empty entry the middle is 0 and get hits the end, so no byte is compared; for 300
        // bytes it reads the byte at offset 150.
        if (file.size / 2 < file.size) {
            check(c == static_cast<unsigned char>(archive[static_cast<std::size_t>(file.offset + file.size / 2)]));
        }
        in->clear();
        in->seekg(0, std::ios_base::end);
        check(static_cast<uint64_t>(in->tellg()) == file.size);
    }
}

void compare_index_readers(const std::string& index)
{
    std::vector<ZipStorageFileData> fast;
    // The record limit is the index length over the smallest record, so a longer list is refused
    // before the library is asked.
    if (!ZipIndexText::read(index, index.size() / ZipIndexList::min_record_bytes, fast)) {
        return;
    }
    std::vector<ZipStorageFileData> library;
    // The closing '>>' as the storage adds them, so the archive's end always finds a tag.
    std::istringstream in(index + ">>");
    try {
        boost::archive::xml_iarchive ar(in, boost::archive::no_xml_tag_checking);
        ZipIndexList list(library, index.size());
        ar >> boost::serialization::make_nvp("m_files", list);
    } catch (const boost::archive::archive_exception&) {
        // An index the fast reader accepted must not make the library throw.
        std::abort();
    }
    check(fast.size() == library.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        check(fast[i].name == library[i].name && fast[i].offset == library[i].offset
              && fast[i].size == library[i].size);
    }
}

void mount_and_read(const std::string& archive, const std::string* index)
{
    if (index != nullptr) {
        // Done before the mount, on the index exactly as given.
        compare_index_readers(*index);
    }
    auto memory = std::make_shared<MemoryFileSystem>();
    memory->m_files[L"a.wqs"] = archive;
    if (index != nullptr) {
        // Stored beside the archive under the name the storage looks for, so load can take the
        // list from it.
        memory->m_files[L"a.wqs.cache"] = *index;
    }
    ZipStorage storage(memory, L"a.wqs");
    try {
        storage.load();
    } catch (const kq::Exception&) {
        return;
    }
    read_entries(storage, archive);
}

// Overwrites bytes of text at the positions the input names.
void patch(std::string& text, const uint8_t* data, std::size_t size)
{
    // Keeps the modulo below from dividing by zero.
    if (text.empty()) {
        return;
    }
    // Each triple is a little-endian position and a byte, and one or two trailing bytes are
    // ignored; bytes 0x10 0x02 0x41 put 0x41 at 528 % size, that is position 28 in a 500-byte
    // text.
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const std::size_t at = (static_cast<std::size_t>(data[i]) | (static_cast<std::size_t>(data[i + 1]) << 8));
        text[at % text.size()] = static_cast<char>(data[i + 2]);
    }
}

} // namespace

// Runs once before any input, so g_samples is never empty when an input takes a modulo by its
// size.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kq::system_tools::set_up_locale();
    make_samples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The first two bytes pick the mode and the sample.
    if (size < 2) {
        return 0;
    }
    const uint8_t mode = data[0] % 5;
    const Sample& sample = g_samples[data[1] % g_samples.size()];
    const uint8_t* rest = data + 2;
    const std::size_t rest_size = size - 2;
    const std::string bytes(reinterpret_cast<const char*>(rest), rest_size);

    switch (mode) {
    case 0: // the bytes as an archive
        mount_and_read(bytes, nullptr);
        break;
    case 1: // the bytes as the index of a sound archive
        mount_and_read(sample.archive, &bytes);
        break;
    case 2: { // a sound archive, patched
        std::string archive = sample.archive;
        patch(archive, rest, rest_size);
        mount_and_read(archive, nullptr);
        break;
    }
    case 3: { // a sound archive cut short
        // Little-endian from the first two bytes, or from one, or 0 with none; 0x05 0x01 gives
        // 261, and for a 200-byte archive 261 % 201 keeps 60 bytes, the modulo allowing anything
        // from nothing to the whole archive.
        const std::size_t keep = rest_size > 0 ? rest[0] | (rest_size > 1 ? rest[1] << 8 : 0) : 0;
        mount_and_read(sample.archive.substr(0, keep % (sample.archive.size() + 1)), nullptr);
        break;
    }
    default: { // a sound index, patched
        std::string index = sample.index;
        patch(index, rest, rest_size);
        mount_and_read(sample.archive, &index);
        break;
    }
    }
    return 0;
}

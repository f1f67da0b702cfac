/*
 * Keeps the player list and a map from each player's name to a numbered profile file, stored as an
 * XML archive. Loading checks the raw text first (size, UTF-8, tag lengths), parses it into a
 * scratch manager and checks its limits. Only then does it replace the lists and load the first
 * player's profile. The name at index 0 is the current player: add_profile inserts there and
 * select_profile swaps the chosen name there. Both then make a Profile resource for that player's
 * file, allocating a new file number when the player has none. rebuild makes the lists again from
 * the profile files found.
 */
#include "kq/base_game/ProfilesManager.h"

#include <algorithm>
#include <limits>
#include <new>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/Exception.h"
#include "kq/base_game/BaseGameScreen.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesResourceContext.h"
#include "kq/input_output/CappedInputBuffer.h"
#include "kq/resource_manager/ResourceArchive.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"
#include "kq/system_tools/Utf8.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(ProfilesManager)

namespace {

// A profile file name is this prefix, then decimal digits, then the suffix; is_profile_file_name,
// rebuild's numbering and allocate_file_name all rely on this form.
const char* const file_prefix = "profile_";
const char* const file_suffix = ".profile";

std::shared_ptr<resource_manager::BaseResourceContext> profiles_context()
{
    // With no current manager there is no context; callers then treat every file as absent and
    // skip dropping the cache.
    const auto manager = resource_manager::ResourceContextManager::current();
    // A profile ID with an empty name on device 0 is enough to look the context up here.
    return manager ? manager->context_for(resource_manager::ResourceID(rt_profile_id(), "", 0)) : nullptr;
}

void drop_cached_profiles()
{
    if (const auto context = profiles_context()) {
        // Every profile ID this file builds uses device 0, so this covers all of them.
        context->unload_device(0);
    }
}

// Whether a file of that name is in the per-user folder already.
bool file_exists(const std::string& name)
{
    const auto context = profiles_context();
    if (!context) {
        return false;
    }
    int64_t time = 0;
    // The last-write-time query doubles as an existence check; the time it fills in is discarded.
    return context->stream_manager()->last_write_time(resource_manager::ResourceID(rt_profile_id(), name, 0), time);
}

// Boost's XML reader checks an end tag by reading the expected name at the
// index of the tag's length, past a short name's end. Every name this reader
// expects lives in a zero-padded buffer, and longer tags are refused before
// parsing, so that read stays inside the buffer.
constexpr size_t tag_buffer = 64;
using Tag = char[tag_buffer];
// Each expected name sits in a 64-byte array with zeros after the text, which keeps the XML
// reader's end-tag comparison inside the buffer.
const Tag base_tag = "Base";
const Tag profiles_tag = "profiles";
const Tag file_index_tag = "m_profile_file_index";
const Tag files_tag = "m_profile_files";
const Tag name_tag = "profile_name";
const Tag count_tag = "count";
const Tag item_version_tag = "item_version";
const Tag item_tag = "item";
const Tag first_tag = "first";
const Tag second_tag = "second";

bool has_long_tag(const std::string& text)
{
    // Measures the name after each '<' (and after a '/' that follows it) up to whitespace, '/' or
    // '>'; for example, "</m_profile_files>" measures 15. Any name of 64 characters or more
    // refuses the whole file.
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        size_t begin = at + 1;
        if (begin < text.size() && text[begin] == '/') {
            ++begin;
        }
        size_t end = begin;
        // Comments and declarations are measured the same way as element tags, so a long one also
        // refuses the file.
        while (end < text.size() && std::string(" \t\r\n/>").find(text[end]) == std::string::npos) {
            ++end;
        }
        if (end - begin >= tag_buffer) {
            return true;
        }
    }
    return false;
}

// Names are read as UTF-8 text, and a list that is not complete UTF-8
// without zero bytes was not written by the game.
bool is_clean_utf8(const std::string& text)
{
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        size_t length;
        // A zero byte is valid UTF-8 but is refused anywhere in the text.
        if (lead == 0) {
            return false;
        } else if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails rather than reading past it.
        if (at + length > text.size()) {
            return false;
        }
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        if (length > 1) {
            // For example, E0 80 80 is an overlong zero that fails on its second byte being under
            // 0xA0, and ED A0 80 would encode a surrogate.
            const unsigned char second = static_cast<unsigned char>(text[at + 1]);
            // Overlong forms, surrogates and values past U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
                || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

// A name as UTF-8 text of our own converting: Boost's XML archives convert
// wide strings through the C locale, which any library call may reset. The
// bytes are the same as theirs under a UTF-8 locale.
template <class Archive>
void save_name(Archive& archive, const char* tag, const std::wstring& name)
{
    const std::string text = system_tools::to_utf8(name);
    archive << boost::serialization::make_nvp(tag, text);
}

template <class Archive>
std::wstring load_name(Archive& archive, const char* tag)
{
    std::string text;
    archive >> boost::serialization::make_nvp(tag, text);
    return system_tools::from_utf8(text);
}

// One entry of the map of files, in the archive's standard form of a map item.
struct FileEntry
{
    // The player name, written under the map item's "first" tag.
    std::wstring name;
    std::string file;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        save_name(archive, first_tag, name);
        archive << boost::serialization::make_nvp(second_tag, file);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        name = load_name(archive, first_tag);
        archive >> boost::serialization::make_nvp(second_tag, file);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The map in the archive's standard form, read and written through the padded names.
struct FileMap
{
    // Points at the manager's map and does not own it; save reaches it through a const_cast so
    // that both directions can share this one type.
    std::map<std::wstring, std::string>* files;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        // The count and then an item version of 0, the same layout Boost writes for a std::map, so
        // either reader can read the other's output.
        const boost::serialization::collection_size_type count(files->size());
        archive << boost::serialization::make_nvp(count_tag, count);
        const boost::serialization::item_version_type item_version(0);
        archive << boost::serialization::make_nvp(item_version_tag, item_version);
        for (const auto& entry : *files) {
            const FileEntry item{entry.first, entry.second};
            archive << boost::serialization::make_nvp(item_tag, item);
        }
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        boost::serialization::collection_size_type count(0);
        archive >> boost::serialization::make_nvp(count_tag, count);
        // The count is checked before any item is read, so a damaged count cannot drive a long
        // loop.
        if (count > ProfilesManager::max_profiles) {
            throw std::length_error("too many profile files");
        }
        boost::serialization::item_version_type item_version(0);
        // Archives of library version 3 or older carry no item version, so none is read from them.
        if (archive.get_library_version() > boost::archive::library_version_type(3)) {
            archive >> boost::serialization::make_nvp(item_version_tag, item_version);
        }
        files->clear();
        for (size_t i = 0; i < count; ++i) {
            FileEntry item;
            // Items with a repeated name overwrite earlier ones, leaving the map smaller than the
            // count.
            archive >> boost::serialization::make_nvp(item_tag, item);
            (*files)[item.name] = item.file;
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace

template <class Archive>
void ProfilesManager::save(Archive& archive, const unsigned int /*version*/) const
{
    archive << boost::serialization::make_nvp(base_tag, boost::serialization::base_object<BaseResource>(*this));
    // The count is written before the map, but the names come after it, so load must read the
    // count first and then the names in this same order.
    const int32_t count = static_cast<int32_t>(m_profile_names.size());
    archive << boost::serialization::make_nvp(profiles_tag, count);
    archive << boost::serialization::make_nvp(file_index_tag, m_profile_file_index);
    const FileMap files{const_cast<std::map<std::wstring, std::string>*>(&m_profile_files)};
    archive << boost::serialization::make_nvp(files_tag, files);
    for (const std::wstring& name : m_profile_names) {
        save_name(archive, name_tag, name);
    }
}

template <class Archive>
void ProfilesManager::load(Archive& archive, const unsigned int /*version*/)
{
    archive >> boost::serialization::make_nvp(base_tag, boost::serialization::base_object<BaseResource>(*this));
    int32_t count = 0;
    archive >> boost::serialization::make_nvp(profiles_tag, count);
    // Checked before the map and names are read: -1 or max_profiles + 1 throws length_error at
    // once.
    check_count(count);
    archive >> boost::serialization::make_nvp(file_index_tag, m_profile_file_index);
    FileMap files{&m_profile_files};
    archive >> boost::serialization::make_nvp(files_tag, files);
    // Cleared so the names read here replace any names held before.
    m_profile_names.clear();
    for (int32_t i = 0; i < count; ++i) {
        m_profile_names.push_back(load_name(archive, name_tag));
    }
}

ProfilesManager::ProfilesManager(BaseGameScreen* owner)
    : m_profile_file_index(0)
    , m_owner(owner)
    , m_unreadable(false)
{
}

ProfilesManager::~ProfilesManager() = default;

// Needs one to ten characters between prefix and suffix, each 0 to 9. "profile_12.profile" passes,
// while "profile_.profile" and "profile_1a.profile" fail. Ten digits always fit in an int64, so
// rebuild's stoll cannot overflow on a name that passes.
bool ProfilesManager::is_profile_file_name(const std::string& name)
{
    const std::string prefix = file_prefix;
    const std::string suffix = file_suffix;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.size() <= 10
        && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ProfilesManager::check_count(int32_t count)
{
    // Negative counts are refused along with counts over max_profiles.
    if (count < 0 || static_cast<size_t>(count) > max_profiles) {
        throw std::length_error("profiles list too long");
    }
}

void ProfilesManager::check_limits() const
{
    if (m_profile_files.size() > max_profiles) {
        throw std::length_error("too many profile files");
    }
    for (const auto& entry : m_profile_files) {
        // Each player name is bounded by Profile::max_name_length and each file name by 64
        // characters; the parse itself bounds them only by the file cap.
        if (entry.first.size() > Profile::max_name_length || entry.second.size() > 64) {
            throw std::length_error("profile entry too long");
        }
    }
    for (const std::wstring& name : m_profile_names) {
        if (name.size() > Profile::max_name_length) {
            throw std::length_error("profile name too long");
        }
    }
}

void ProfilesManager::load(std::istream& stream)
{
    m_unreadable = false;
    // The scratch manager has no owner, so parsing it touches no screen state.
    ProfilesManager read(nullptr);
    // A user-editable file: every way it can fail to read is a corrupt file,
    // the engine's own exceptions (not std::exceptions) included.
    try {
        if (resource_manager::stream_size(stream) > max_file_size) {
            throw std::length_error("profiles list too large");
        }
        // Never more than one byte past the cap, whatever size the source reported.
        input_output::CappedInputBuffer capped(stream.rdbuf(), uint64_t(max_file_size) + 1);
        // Pulls the capped stream into memory; the text is at most max_file_size + 1 bytes, so the
        // check below catches a source longer than it reported.
        const std::string text((std::istreambuf_iterator<char>(&capped)), std::istreambuf_iterator<char>());
        if (text.size() > max_file_size) {
            throw std::length_error("profiles list too large");
        }
        if (!is_clean_utf8(text)) {
            throw std::runtime_error("profiles list is not UTF-8 text");
        }
        if (has_long_tag(text)) {
            throw std::length_error("profiles list tag too long");
        }
        std::istringstream parsed(text);
        // The scratch manager takes this resource's ID so that the archive is built with the same
        // device index.
        read.set_id(id());
        // The tags are padded, so the end-tag check is safe here.
        resource_manager::ResourceInputArchiveWrapper<boost::archive::xml_iarchive> archive(
            parsed, read.id().device_index(), true);
        archive >> boost::serialization::make_nvp("_this", read);
        archive.finish();
        // Limits are checked on the scratch manager, before anything is copied into this one.
        read.check_limits();
    } catch (const std::exception&) {
        m_unreadable = true;
    } catch (const Throwable&) {
        m_unreadable = true;
    }
    // On failure, this manager's lists keep what they held before and only the owner is reset.
    if (m_unreadable) {
        if (m_owner) {
            m_owner->reset();
        }
        return;
    }
    // Taken over only after every check has passed, so a bad file never leaves a half-filled list.
    m_profile_names = std::move(read.m_profile_names);
    m_profile_files = std::move(read.m_profile_files);
    m_profile_file_index = read.m_profile_file_index;
    if (!m_profile_names.empty()) {
        // The first name is the current player, whose profile is loaded now.
        load_current_profile();
    }
}

void ProfilesManager::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

void ProfilesManager::rebuild(std::vector<SavedProfile> profiles)
{
    // The number between prefix and suffix; stoll stops at the suffix's '.', so
    // "profile_42.profile" gives 42. It is used only on names that passed is_profile_file_name.
    const auto number = [](const std::string& file) {
        return std::stoll(file.substr(std::string(file_prefix).size()));
    };
    // Drops entries with a malformed file name or with a name that is empty or too long, before
    // sorting, so number never meets a name without digits.
    profiles.erase(std::remove_if(profiles.begin(), profiles.end(),
                                  [](const SavedProfile& p) {
                                      return !is_profile_file_name(p.file) || p.name.empty()
                                          || p.name.size() > Profile::max_name_length;
                                  }),
                   profiles.end());
    // Newest first; within one second the later number was added later.
    std::sort(profiles.begin(), profiles.end(), [&](const SavedProfile& a, const SavedProfile& b) {
        // For example, two files written in the same second with numbers 3 and 7: the one numbered
        // 7 sorts first.
        return a.written != b.written ? a.written > b.written : number(a.file) > number(b.file);
    });
    if (m_owner) {
        m_owner->reset();
    }
    m_profile_names.clear();
    m_profile_files.clear();
    m_profile_file_index = 0;
    for (const SavedProfile& profile : profiles) {
        // The index moves past the highest number seen among all files, skipped ones included, and
        // is capped at the int32 maximum, so later allocations start beyond every file found.
        const int64_t next = number(profile.file) + 1;
        m_profile_file_index = static_cast<int32_t>(
            std::min<int64_t>(std::max<int64_t>(m_profile_file_index, next), std::numeric_limits<int32_t>::max()));
        // A repeated name keeps its first entry in sort order, which is its newest file. Once the
        // list holds max_profiles names the rest are skipped, though they still advanced the index
        // above.
        if (m_profile_files.count(profile.name) != 0 || m_profile_names.size() >= max_profiles) {
            continue;
        }
        m_profile_files[profile.name] = profile.file;
        m_profile_names.push_back(profile.name);
    }
    if (!m_profile_names.empty()) {
        load_current_profile();
    }
}

void ProfilesManager::add_profile(const std::wstring& name)
{
    // The list is full when the names reach max_profiles, or when the map is full and the name is
    // not in it; a name already in the map reuses its entry.
    if (name.size() > Profile::max_name_length || m_profile_names.size() >= max_profiles
        || (m_profile_files.size() >= max_profiles && m_profile_files.count(name) == 0)) {
        KQ_THROW_UNREACHABLE("ProfilesManager::add_profile: the list is full or the name too long");
    }
    if (m_owner) {
        m_owner->reset();
    }
    // The new player goes to the front and so becomes current, and create_current_profile then
    // gives it a file.
    m_profile_names.insert(m_profile_names.begin(), name);
    create_current_profile();
}

void ProfilesManager::select_profile(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_profile_names.size()) {
        KQ_THROW_UNREACHABLE("ProfilesManager::select_profile: index " + std::to_string(index) + " out of range");
    }
    if (index != 0) {
        // A swap, not a rotation: with names [A, B, C], selecting 2 gives [C, B, A].
        std::swap(m_profile_names[0], m_profile_names[static_cast<size_t>(index)]);
    }
    if (m_owner) {
        m_owner->reset();
    }
    // Cached profiles are dropped so the chosen player's file is read again rather than reused
    // from memory.
    drop_cached_profiles();
    load_current_profile();
}

std::wstring ProfilesManager::profile_name(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_profile_names.size()) {
        KQ_THROW_UNREACHABLE("ProfilesManager::profile_name: index " + std::to_string(index) + " out of range");
    }
    return m_profile_names[static_cast<size_t>(index)];
}

// The new player's profile is current before its file is asked for, so a
// missing file leaves a fresh profile of this player current, never the
// previous player's.
void ProfilesManager::load_current_profile()
{
    const std::shared_ptr<Profile> profile = create_current_profile();
    // Asks for the profile by the file name just assigned to the current player.
    get_profile(profile->id().m_name);
}

std::shared_ptr<Profile> ProfilesManager::create_current_profile()
{
    if (m_profile_names.empty()) {
        KQ_THROW_UNREACHABLE("ProfilesManager::create_current_profile: no player");
    }
    const std::wstring& name = m_profile_names.front();
    // operator[] adds an empty file name for a player not in the map yet; that name fails the
    // check below and gets a new number.
    std::string& file = m_profile_files[name];
    if (!is_profile_file_name(file)) {
        file = allocate_file_name();
    }
    auto profile = std::make_shared<Profile>(name, m_owner);
    // Device 0, the same device that drop_cached_profiles unloads.
    profile->set_id(resource_manager::ResourceID(rt_profile_id(), file, 0));
    m_current_profile = profile;
    return profile;
}

// The first number from the index on (0 for a negative one) that no player
// of the map holds and whose file is not in the folder: a missing or edited
// list must not hand a new player an earlier player's file. Past the 32-bit
// maximum the search goes on from 0, never overflowing.
std::string ProfilesManager::allocate_file_name()
{
    // The file names held by every map entry, including entries whose player is no longer in the
    // name list.
    std::set<std::string> used;
    for (const auto& entry : m_profile_files) {
        used.insert(entry.second);
    }
    const int64_t last = std::numeric_limits<int32_t>::max();
    // A negative index starts the search from 0.
    const int64_t start = std::max<int32_t>(m_profile_file_index, 0);
    const auto take = [&](int64_t number, std::string& name) {
        name = file_prefix + std::to_string(number) + file_suffix;
        if (used.count(name) != 0 || file_exists(name)) {
            return false;
        }
        // The next search starts after this number; at the int32 maximum the index stays there
        // instead of wrapping, so taking 2147483647 leaves the index at 2147483647.
        m_profile_file_index = static_cast<int32_t>(std::min(number + 1, last));
        return true;
    };
    std::string name;
    for (int64_t number = start; number <= last; ++number) {
        if (take(number, name)) {
            return name;
        }
    }
    // The second pass tries the numbers below start, so each number from 0 to the int32 maximum is
    // tried at most once in all.
    for (int64_t number = 0; number < start; ++number) {
        if (take(number, name)) {
            return name;
        }
    }
    KQ_THROW_UNREACHABLE("ProfilesManager: no profile file number left");
}

} // namespace kq::base_game

/*
 * Reads and writes one player's profile. Every byte passes through an XOR filter keyed by the
 * build's profile key. Inside, a binary archive holds the profile's own fields, then a tag string,
 * then the owner screen's state, in that order for both save and load. Load reads into a scratch
 * profile and takes the name only after every step succeeds; any failure resets the owner and
 * marks the profile unreadable.
 */
#include "kq/base_game/Profile.h"

#include <new>
#include <stdexcept>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "kq/Throwable.h"
#include "kq/base_game/BaseGameScreen.h"
#include "kq/input_output/CappedInputBuffer.h"
#include "kq/input_output/ProfileKey.h"
#include "kq/input_output/XORReadStreamFilter.h"
#include "kq/input_output/XORWriteStreamFilter.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(Profile)

Profile::Profile(std::wstring name, BaseGameScreen* owner)
    : m_name(std::move(name))
    , m_owner(owner)
    , m_unreadable(false)
{
}

Profile::~Profile() = default;

bool Profile::accepts_tag(const std::string& tag)
{
    const std::string& key = input_output::profile_key();
    // Both conditions must hold: a 6-character tag never passes, and a longer tag passes only when
    // the key appears somewhere inside it.
    return tag.size() >= 7 && tag.find(key) != std::string::npos;
}

void Profile::load(std::istream& stream)
{
    m_unreadable = false;
    // A user-editable file: every way it can fail to read is a corrupt file,
    // the engine's own exceptions (not std::exceptions) included.
    try {
        // A reported size over the cap fails before a single byte is read.
        if (resource_manager::stream_size(stream) > max_file_size) {
            throw std::length_error("profile file too large");
        }
        // A cap of max_file_size + 1 lets a stream longer than its reported size be caught by
        // bytes_read, while reading at most one byte past the limit.
        input_output::CappedInputBuffer capped(stream.rdbuf(), uint64_t(max_file_size) + 1);
        std::istream limited(&capped);
        boost::iostreams::filtering_istream unscrambled;
        unscrambled.push(input_output::XORReadStreamFilter(limited, input_output::profile_key()));
        resource_manager::ResourceInputArchiveWrapper<resource_manager::BinaryInputArchive> archive(
            unscrambled, id().device_index());
        // Reads into a scratch profile with no owner, so a failure partway through leaves this
        // profile's name unchanged.
        Profile read(std::wstring(), nullptr);
        archive >> boost::serialization::make_nvp("_this", read);
        if (read.m_name.size() > max_name_length) {
            throw std::length_error("profile name too long");
        }
        std::string tag;
        archive >> boost::serialization::make_nvp("publisher_string", tag);
        if (!accepts_tag(tag)) {
            throw std::runtime_error("wrong publisher string");
        }
        if (m_owner) {
            // The owner's state comes after the tag, matching the order save writes it in.
            m_owner->load_binary(archive, 0);
        }
        // Catches a source that held more than the size it reported up front.
        if (capped.bytes_read() > max_file_size) {
            throw std::length_error("profile file too large");
        }
        m_name = read.m_name;
        return;
    } catch (const std::exception&) {
    } catch (const Throwable&) {
    }
    // Reached only after a caught exception; the owner reset replaces whatever the partial load
    // left with a new player's state.
    m_unreadable = true;
    if (m_owner) {
        m_owner->reset();
    }
}

void Profile::save(std::ostream& stream)
{
    boost::iostreams::filtering_ostream scrambled;
    scrambled.push(input_output::XORWriteStreamFilter(stream, input_output::profile_key()));
    {
        // The archive lives in an inner block, so it is destroyed and done writing before the
        // filter chain is reset below.
        boost::archive::binary_oarchive archive(scrambled);
        const Profile& self = *this;
        archive << boost::serialization::make_nvp("_this", self);
        const std::string tag = input_output::profile_key();
        archive << boost::serialization::make_nvp("publisher_string", tag);
        if (m_owner) {
            m_owner->save_binary(archive, 0);
        }
    }
    // Closing the chain pushes every byte through the filter.
    scrambled.reset();
}

} // namespace kq::base_game

#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::base_game {

class BaseGameScreen;
class Profile;

// The list of players ("rt_profiles_manager", "default.pm", XML): the
// current player first, and the profile file of every player ever added.
// The profiles screens edit the names list directly (a delete erases a name;
// its file stays in the map).
class ProfilesManager : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr uint32_t max_file_size = 4u * 1024u * 1024u;
    static constexpr size_t max_profiles = 4096;

    explicit ProfilesManager(BaseGameScreen* owner);
    ~ProfilesManager() override;

    // Reads into temporaries and takes them only when the whole list reads;
    // otherwise the owner is reset, the list stays as it was and is marked
    // unreadable. A list that reads loads the current player's profile.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    // A profile file found on disk that reads: its player's name and when it was written.
    struct SavedProfile
    {
        std::string file;
        std::wstring name;
        int64_t written;
    };

    // A list that could not be read, made again from the profile files that
    // can: each holds its player's name; the most recently written player is
    // current, the others follow newest first (a name found twice keeps its
    // newest file). The current player's profile is loaded. Nothing is written.
    void rebuild(std::vector<SavedProfile> profiles);

    // A new player, current and with a fresh play-through; nothing is written.
    void add_profile(const std::wstring& name);
    // Exchanges the player at the index with the current one and loads that
    // player's profile (a fresh one when its file is missing). An index out
    // of range raises the engine exception.
    void select_profile(int32_t index);
    std::wstring profile_name(int32_t index) const;
    // A new, unloaded profile for the current player, with a valid file name.
    std::shared_ptr<Profile> create_current_profile();

    const std::shared_ptr<Profile>& current_profile() const { return m_current_profile; }
    BaseGameScreen* owner() const { return m_owner; }

    // Profile files are only ever "profile_" + digits + ".profile", so an
    // edited list cannot make a save overwrite another file of the folder.
    static bool is_profile_file_name(const std::string& name);

    bool is_unreadable() const { return m_unreadable; }
    void clear_unreadable() { m_unreadable = false; }
    void mark_unreadable() { m_unreadable = true; }

    std::vector<std::wstring> m_profile_names;
    std::map<std::wstring, std::string> m_profile_files;
    int32_t m_profile_file_index;

private:
    friend class boost::serialization::access;

    // Defined beside load and save, the only users: the XML form only.
    template <class Archive>
    void save(Archive& archive, const unsigned int version) const;
    template <class Archive>
    void load(Archive& archive, const unsigned int version);

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static void check_count(int32_t count);
    void check_limits() const;
    std::string allocate_file_name();
    void load_current_profile();

    std::shared_ptr<Profile> m_current_profile;
    BaseGameScreen* m_owner;
    bool m_unreadable;
};

} // namespace kq::base_game

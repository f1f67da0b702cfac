// Feeds arbitrary bytes to the profiles-list load and the profile load, both
// through an owner that saves a few fields. Nothing may escape a load: a
// file that does not read resets the owner, and a list is taken whole or not
// at all, within the caps on its names and files.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <boost/archive/binary_oarchive.hpp>

#include "kq/base_game/BaseGameScreen.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/system_tools/Locale.h"

using kq::base_game::Profile;
using kq::base_game::ProfilesManager;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

class Owner : public kq::base_game::BaseGameScreen
{
public:
    Owner() : BaseGameScreen("game screen", nullptr) {}

    void save_binary(boost::archive::binary_oarchive& archive, unsigned int /*version*/) override
    {
        archive << boost::serialization::make_nvp("score", m_score);
        archive << boost::serialization::make_nvp("level", m_level);
    }
    void load_binary(kq::resource_manager::BinaryInputArchive& archive, unsigned int /*version*/) override
    {
        archive >> boost::serialization::make_nvp("score", m_score);
        archive >> boost::serialization::make_nvp("level", m_level);
    }
    void reset() override
    {
        ++m_resets;
        m_score = 0;
        m_level.clear();
    }

    int32_t m_score = 0;
    std::string m_level;
    int m_resets = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool locale_set = (kq::system_tools::set_up_locale(), true);
    (void)locale_set;
    if (size == 0) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Owner owner;
    if (data[0] & 1) {
        ProfilesManager manager(&owner);
        std::istringstream in(bytes);
        manager.load(in);
        check(manager.is_unreadable() == (owner.m_resets == 1));
        check(manager.m_profile_names.size() <= ProfilesManager::max_profiles);
        check(manager.m_profile_files.size() <= ProfilesManager::max_profiles + 1);
        if (!manager.is_unreadable() && !manager.m_profile_names.empty()) {
            check(manager.current_profile() != nullptr);
            check(ProfilesManager::is_profile_file_name(manager.current_profile()->id().m_name));
        }
        // What was read saves and reads back the same.
        std::ostringstream out;
        manager.save(out);
        ProfilesManager again(nullptr);
        std::istringstream back(out.str());
        again.load(back);
        check(!again.is_unreadable());
        check(again.m_profile_names == manager.m_profile_names);
        check(again.m_profile_files == manager.m_profile_files);
    } else {
        Profile profile(L"player", &owner);
        std::istringstream in(bytes);
        profile.load(in);
        check(profile.is_unreadable() == (owner.m_resets == 1));
        check(profile.m_name.size() <= Profile::max_name_length);
        std::ostringstream out;
        profile.save(out);
        Owner other;
        Profile again(L"", &other);
        std::istringstream back(out.str());
        again.load(back);
        check(!again.is_unreadable());
        check(again.m_name == profile.m_name && other.m_score == owner.m_score && other.m_level == owner.m_level);
    }
    return 0;
}

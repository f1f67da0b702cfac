#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::base_game {

class BaseGameScreen;

// One player's saved play-through ("rt_profile"): the player's name, the
// build's tag and the owner screen's state, in a binary archive whose every
// byte is scrambled with the build's profile key.
class Profile : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    // Larger files are refused unread, and no more than one byte past it is
    // ever read: the archive format trusts its lengths.
    static constexpr uint32_t max_file_size = 16u * 1024u * 1024u;
    static constexpr size_t max_name_length = 64;

    Profile(std::wstring name, BaseGameScreen* owner);
    ~Profile() override;

    // A file that cannot be read (too large, foreign, truncated, a wrong tag,
    // a failing owner load) resets the owner to a new player's state and
    // marks the profile unreadable; nothing is raised.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    // A tag of at least 7 characters that contains the build's key.
    static bool accepts_tag(const std::string& tag);

    // Set by a failed load until the file has been set aside.
    bool is_unreadable() const { return m_unreadable; }
    void clear_unreadable() { m_unreadable = false; }

    std::wstring m_name;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive& boost::serialization::make_nvp("m_name", m_name);
    }

    BaseGameScreen* m_owner;
    bool m_unreadable;
};

} // namespace kq::base_game

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/serialization.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "kq/base_game/HierarchyTrackLoad.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Dimensions2.h"
#include "kq/mathematics/DiscreteInterpolator.h"
#include "kq/mathematics/KeyTrack.h"
#include "kq/mathematics/LinearInterpolator.h"
#include "kq/mathematics/Matrix4x4.h"
#include "kq/mathematics/Vector2.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::resource_manager {
class BinaryInputArchive;
}

namespace kq::user_interface {
class BaseControl;
}

namespace kq::base_game {

// One track of a layered animation: key-framed transform, colours and
// visibility, with child tracks that start at offsets within its time. It
// poses a control at a given track time; it never moves anything by itself.
class HierarchyAnimationTrack
{
public:
    using Matrix = mathematics::Matrix4x4<float>;
    using Color = image::Color4<float>;
    using TransformTrack = mathematics::KeyTrack<Matrix, mathematics::LinearInterpolator<Matrix>>;
    using ColorTrack = mathematics::KeyTrack<Color, mathematics::DiscreteInterpolator<Color>>;
    using VisibilityTrack = mathematics::KeyTrack<bool, mathematics::DiscreteInterpolator<bool>>;
    using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;
    // A child and its start within this track's time.
    using Child = std::pair<TrackPtr, float>;

    // What `apply` sets on a control (bits combine).
    enum Channel : int32_t
    {
        ch_transform = 1,
        ch_whole_pixels = 2,
        ch_rotation_scale = 4,
        ch_size = 8,
        ch_colors = 16,
        ch_visibility = 32,
    };

    // No keys of its own but one at time -1 in each of the colour and
    // visibility tracks: white, no additive colour, hidden.
    HierarchyAnimationTrack();
    ~HierarchyAnimationTrack();

    // The parent pointers of a tree are not a copy's to share.
    HierarchyAnimationTrack(const HierarchyAnimationTrack&) = delete;
    HierarchyAnimationTrack& operator=(const HierarchyAnimationTrack&) = delete;

    // Appends a child starting at the offset and makes this track its parent.
    void add_child(const TrackPtr& child, float offset);
    // Also makes the track last at least until the key.
    void add_diffuse_key(const Color& color, float time);

    // The longest of its own length and its children's (offsets not added).
    float life_time() const;
    // "hand-arm-body" for hand under arm under the top-level track body.
    std::string full_name() const;
    // The first descendant whose full name is the name, depth first; children
    // of a track without a name are never matched themselves.
    TrackPtr find(const std::string& name) const;
    // Empty outside 0 ... child count - 1.
    TrackPtr child(int32_t index) const;
    size_t child_count() const { return m_tracks.size(); }

    // Poses the control at the track time through the channel mask; (x, y)
    // is added to the position the transform gives.
    void apply(user_interface::BaseControl& control, float time, int32_t channels, float x, float y);

    // Not owning: the track whose m_tracks holds this one, null at top level.
    HierarchyAnimationTrack* m_parent = nullptr;
    std::vector<Child> m_tracks;
    std::string m_name;
    TransformTrack m_transformation;
    ColorTrack m_diffuse_color;
    ColorTrack m_ambient_color;
    VisibilityTrack m_visibility;
    // Scaled by the control's anchor direction before the transform.
    mathematics::Vector2<float> m_pivot_offset;
    mathematics::Dimensions2<float> m_dimensions;
    float m_own_life_time = 0.0f;
    // Stored and read; nothing plays it.
    bool m_is_loopped = false;

private:
    friend class boost::serialization::access;

    // The local transform at t for the pivot direction (dx, dy).
    Matrix local_transform(float time, float dx, float dy);
    // The transforms of the ancestors, nearest first.
    Matrix parent_transform(float time, float dx, float dy);
    // The transforms down the chain of first unnamed children.
    Matrix unnamed_child_transform(float time, float dx, float dy);
    // The track whose dimensions size a control.
    const HierarchyAnimationTrack& dimension_source() const;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        system_tools::save_collection(archive, "m_tracks", m_tracks);
        archive << boost::serialization::make_nvp("m_parent", m_parent);
        archive << boost::serialization::make_nvp("m_name", m_name);
        archive << boost::serialization::make_nvp("m_transformation", m_transformation);
        archive << boost::serialization::make_nvp("m_diffuse_color", m_diffuse_color);
        archive << boost::serialization::make_nvp("m_ambient_color", m_ambient_color);
        archive << boost::serialization::make_nvp("m_visibility", m_visibility);
        archive << boost::serialization::make_nvp("m_own_life_time", m_own_life_time);
        archive << boost::serialization::make_nvp("m_is_loopped", m_is_loopped);
        archive << boost::serialization::make_nvp("m_pivot_offset", m_pivot_offset);
        archive << boost::serialization::make_nvp("m_dimensions", m_dimensions);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        // Children grow as they are read, never to the stored count.
        system_tools::load_collection(archive, "m_tracks", m_tracks);
        if constexpr (std::is_same_v<Archive, resource_manager::BinaryInputArchive>) {
            m_parent = HierarchyTrackLoad::read_parent(archive);
        } else {
            archive >> boost::serialization::make_nvp("m_parent", m_parent);
        }
        archive >> boost::serialization::make_nvp("m_name", m_name);
        archive >> boost::serialization::make_nvp("m_transformation", m_transformation);
        archive >> boost::serialization::make_nvp("m_diffuse_color", m_diffuse_color);
        archive >> boost::serialization::make_nvp("m_ambient_color", m_ambient_color);
        archive >> boost::serialization::make_nvp("m_visibility", m_visibility);
        archive >> boost::serialization::make_nvp("m_own_life_time", m_own_life_time);
        archive >> boost::serialization::make_nvp("m_is_loopped", m_is_loopped);
        archive >> boost::serialization::make_nvp("m_pivot_offset", m_pivot_offset);
        archive >> boost::serialization::make_nvp("m_dimensions", m_dimensions);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// Files (the binary form) read their tracks through the animation's
// HierarchyTrackLoad instead of the library's pointer loading; this is an
// exact match for the version argument, so it is chosen over the library's
// template, which the other forms still use.
template <class Archive>
void load(Archive& archive, std::shared_ptr<HierarchyAnimationTrack>& track,
          const boost::serialization::version_type version)
{
    if constexpr (std::is_same_v<Archive, resource_manager::BinaryInputArchive>) {
        track = HierarchyTrackLoad::read_track(archive);
    } else {
        boost::serialization::load(archive, track, static_cast<unsigned int>(version));
    }
}

} // namespace kq::base_game

BOOST_CLASS_EXPORT_KEY2(kq::base_game::HierarchyAnimationTrack, "kq::base_game::HierarchyAnimationTrack")

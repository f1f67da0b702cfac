#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::base_game {

// A layered animation ("rt_layered_animation"): a forest of named tracks,
// named time markers, pauses inserted into the playing time, and effect
// sounds at given times. Instances (AnimationInstance) play it; it is shared
// by all of them and never moves anything by itself.
//
// Track time is the time of keys, markers, sounds and delay starts. Playing
// time is track time with the delays inserted: a delay (s, l) holds the
// animation at track time s for m_delay_factor * l seconds.
class Animation : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;
    // (track time, name)
    using Marker = std::pair<float, std::string>;
    // (track time, sound name)
    using Sound = std::pair<float, std::string>;
    // (track time of the start, length)
    using Delay = std::pair<float, float>;

    // Delay factor 1 and the one marker (0, "default").
    Animation();
    ~Animation() override;

    // Always the binary form; the file's markers replace the constructor's.
    // Every sound it names is then fetched once, so it is cached before it
    // first plays; a sound without a file is simply never heard.
    void load(std::istream& stream) override;
    // XML for the type "rt_xml_layered_animation", binary otherwise.
    void save(std::ostream& stream) override;

    void add_marker(float time, const std::string& name);
    bool has_marker(const std::string& name) const;
    // The playing time of the first marker of that name (counted from 0
    // without one).
    float marker_time(const std::string& name) const;
    // The playing-time length.
    float duration() const;
    float to_track_time(float playing_time) const;
    // Plays, as effects, the sounds whose track times lie in (from, to]; a
    // negative `from` takes in everything up to `to`, the sounds at the very
    // start included.
    void play_sounds(float from, float to) const;
    // A top-level track by its name, or any other by its full name; empty
    // when nothing matches.
    TrackPtr find_track(const std::string& name) const;

    std::vector<TrackPtr> m_tracks;
    std::vector<Marker> m_markers;
    std::vector<Sound> m_sounds;
    std::vector<Delay> m_delays;
    float m_delay_factor;

private:
    friend class boost::serialization::access;

    // The track time plus the scaled lengths of the delays that start at or
    // before it.
    float with_delays(float time) const;
    void prefetch_sounds() const;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        system_tools::save_collection(archive, "m_tracks", m_tracks);
        system_tools::save_collection(archive, "m_markers", m_markers);
        system_tools::save_collection(archive, "m_delays", m_delays);
        archive << boost::serialization::make_nvp("m_delay_factor", m_delay_factor);
        system_tools::save_collection(archive, "m_sounds", m_sounds);
    }

    // Every collection grows as its items are read, never to a stored count.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        if constexpr (std::is_same_v<Archive, resource_manager::BinaryInputArchive>) {
            HierarchyTrackLoad tracks(archive, m_tracks);
            system_tools::load_collection(archive, "m_tracks", m_tracks);
            tracks.finish();
        } else {
            system_tools::load_collection(archive, "m_tracks", m_tracks);
        }
        system_tools::load_collection(archive, "m_markers", m_markers);
        system_tools::load_collection(archive, "m_delays", m_delays);
        archive >> boost::serialization::make_nvp("m_delay_factor", m_delay_factor);
        system_tools::load_collection(archive, "m_sounds", m_sounds);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::base_game

BOOST_CLASS_EXPORT_KEY2(kq::base_game::Animation, "kq::base_game::Animation")

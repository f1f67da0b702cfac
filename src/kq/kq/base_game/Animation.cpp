/*
 * Implements the layered animation resource: loading and saving through Boost archives, marker and
 * duration queries, and the mapping between playing time and track time across the delays, each
 * scaled by m_delay_factor. Instances call to_track_time to pose their tracks and play_sounds to
 * fire effects as their time moves; load also fetches each named sound once.
 */
#include "kq/base_game/Animation.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/resource_manager/ResourceArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(kq::base_game::Animation)

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(Animation)

Animation::Animation()
    : m_delay_factor(1.0f)
{
    add_marker(0.0f, "default");
}

Animation::~Animation() = default;

void Animation::load(std::istream& stream)
{
    resource_manager::read_this<resource_manager::BinaryInputArchive>(*this, stream);
    prefetch_sounds();
}

void Animation::save(std::ostream& stream)
{
    // Only the XML type gets the XML archive; every other type is written binary, the one form
    // load reads.
    if (id().type() == rt_xml_layered_animation_id()) {
        resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
    } else {
        resource_manager::write_this<boost::archive::binary_oarchive>(*this, stream);
    }
}

void Animation::add_marker(float time, const std::string& name)
{
    m_markers.emplace_back(time, name);
}

bool Animation::has_marker(const std::string& name) const
{
    for (const Marker& marker : m_markers) {
        if (marker.second == name) {
            return true;
        }
    }
    return false;
}

float Animation::marker_time(const std::string& name) const
{
    // A missing name leaves 0, which still gets any delays starting at 0 added.
    float time = 0.0f;
    for (const Marker& marker : m_markers) {
        if (marker.second == name) {
            time = marker.first;
            break;
        }
    }
    return with_delays(time);
}

float Animation::duration() const
{
    float length = 0.0f;
    for (const TrackPtr& track : m_tracks) {
        if (track) {
            const float life_time = track->life_time();
            if (life_time > length) {
                length = life_time;
            }
        }
    }
    return with_delays(length);
}

// Delays are taken in stored order, each shifting the ones after it: with (1, 2) and (3, 1) at
// factor 1, playing time 2 lies inside the first and gives 1, 5 drops to 3 and stands in the
// second, giving 3, and 7 gives 7 - 2 - 1 = 4.
float Animation::to_track_time(float playing_time) const
{
    float x = playing_time;
    for (const Delay& delay : m_delays) {
        if (delay.first <= x) {
            const float length = m_delay_factor * delay.second;
            if (x <= delay.first + length) {
                return delay.first;
            }
            x -= length;
        }
    }
    return x;
}

void Animation::play_sounds(float from, float to) const
{
    // Half-open, so a sound fires once as the time passes it, and never while
    // the time stands (inside a delay, or at the start) or runs backwards.
    for (const Sound& sound : m_sounds) {
        if ((from < 0.0f || sound.first > from) && sound.first <= to) {
            play_sound(effects_volume(), sound.second);
        }
    }
}

Animation::TrackPtr Animation::find_track(const std::string& name) const
{
    for (const TrackPtr& track : m_tracks) {
        if (!track) {
            continue;
        }
        if (track->m_name == name) {
            return track;
        }
        // A top-level track's own name is checked before its find() is asked, and earlier
        // top-level tracks win.
        if (TrackPtr found = track->find(name)) {
            return found;
        }
    }
    return nullptr;
}

// With the delays (1, 2) and (3, 1), time 4 gives 4 + 2 + 1 = 7; a delay starting exactly at the
// time counts, so a marker at 3 lands at 6, the end of its delay.
float Animation::with_delays(float time) const
{
    float result = time;
    for (const Delay& delay : m_delays) {
        if (delay.first <= time) {
            result += m_delay_factor * delay.second;
        }
    }
    return result;
}

void Animation::prefetch_sounds() const
{
    for (const Sound& sound : m_sounds) {
        find_sound_2d(sound.second);
    }
}

} // namespace kq::base_game

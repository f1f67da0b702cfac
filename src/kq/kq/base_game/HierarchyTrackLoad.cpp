#include "kq/base_game/HierarchyTrackLoad.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/serialization.hpp>
#include <boost/serialization/throw_exception.hpp>

#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/resource_manager/BinaryInputArchive.h"

namespace kq::base_game {

namespace {

thread_local HierarchyTrackLoad* g_current = nullptr;

// The library's mark of an empty pointer.
constexpr int16_t null_class_id = -1;
// The oldest library version whose ids, flags and versions have the widths read here.
constexpr unsigned int oldest_library_version = 8;

[[noreturn]] void refuse()
{
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

template <class T>
T read_raw(resource_manager::BinaryInputArchive& archive)
{
    T value{};
    archive.load_binary(&value, sizeof(value));
    return value;
}

} // namespace

HierarchyTrackLoad::HierarchyTrackLoad(resource_manager::BinaryInputArchive& archive, std::vector<TrackPtr>& roots)
    : m_archive(archive)
    , m_roots(roots)
    , m_outer(g_current)
{
    g_current = this;
}

HierarchyTrackLoad::~HierarchyTrackLoad()
{
    g_current = m_outer;
    if (!m_finished) {
        // Nothing of a damaged file is kept; the tracks own only tracks of this load.
        m_roots.clear();
        for (const TrackPtr& track : m_tracks) {
            track->m_tracks.clear();
            track->m_parent = nullptr;
        }
    }
}

void HierarchyTrackLoad::finish()
{
    for (const TrackPtr& root : m_roots) {
        check(root, nullptr);
    }
    m_finished = true;
}

void HierarchyTrackLoad::check(const TrackPtr& track, const HierarchyAnimationTrack* parent) const
{
    if (!track) {
        return;
    }
    if (track->m_parent != parent) {
        refuse();
    }
    for (const HierarchyAnimationTrack::Child& child : track->m_tracks) {
        check(child.first, track.get());
    }
}

HierarchyTrackLoad& HierarchyTrackLoad::current(resource_manager::BinaryInputArchive& archive)
{
    if (!g_current || &g_current->m_archive != &archive) {
        refuse();
    }
    return *g_current;
}

bool HierarchyTrackLoad::read_class(resource_manager::BinaryInputArchive& archive)
{
    const int16_t class_id = read_raw<int16_t>(archive);
    if (class_id == null_class_id) {
        return false;
    }
    if (!m_class_known) {
        const unsigned int library = archive.get_library_version();
        if (class_id < 0 || library < oldest_library_version || library > boost::archive::BOOST_ARCHIVE_VERSION()) {
            refuse();
        }
        // A track is always tracked: the writer keeps object ids for it.
        if (read_raw<uint8_t>(archive) != 1) {
            refuse();
        }
        m_version = read_raw<uint32_t>(archive);
        m_class_id = class_id;
        m_class_known = true;
    } else if (class_id != m_class_id) {
        refuse();
    }
    return true;
}

HierarchyTrackLoad::TrackPtr HierarchyTrackLoad::read_track(resource_manager::BinaryInputArchive& archive)
{
    HierarchyTrackLoad& load = current(archive);
    if (!load.read_class(archive)) {
        return nullptr;
    }
    // Objects of other classes may take ids before the first track; from it
    // on, the tree holds every track once, so each is a new object: an
    // earlier id would share a track or close a cycle through an ancestor.
    const uint32_t id = read_raw<uint32_t>(archive);
    if (load.m_tracks.empty()) {
        load.m_first_id = id;
    }
    if (id - load.m_first_id != load.m_tracks.size() || id < load.m_first_id || load.m_depth >= max_depth) {
        refuse();
    }
    auto track = std::make_shared<HierarchyAnimationTrack>();
    load.m_tracks.push_back(track);
    ++load.m_depth;
    boost::serialization::serialize_adl(archive, *track, load.m_version);
    --load.m_depth;
    return track;
}

HierarchyAnimationTrack* HierarchyTrackLoad::read_parent(resource_manager::BinaryInputArchive& archive)
{
    HierarchyTrackLoad& load = current(archive);
    if (!load.read_class(archive)) {
        return nullptr;
    }
    // A parent is read before its children, so it is never a new object.
    const uint32_t id = read_raw<uint32_t>(archive);
    if (id < load.m_first_id || id - load.m_first_id >= load.m_tracks.size()) {
        refuse();
    }
    return load.m_tracks[id - load.m_first_id].get();
}

} // namespace kq::base_game

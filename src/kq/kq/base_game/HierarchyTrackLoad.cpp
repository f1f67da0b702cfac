#include "kq/base_game/HierarchyTrackLoad.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/throw_exception.hpp>

#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::base_game {

namespace {

thread_local HierarchyTrackLoad* g_current = nullptr;

[[noreturn]] void refuse()
{
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

} // namespace

HierarchyTrackLoad::HierarchyTrackLoad(std::vector<TrackPtr>& roots)
    : m_roots(roots)
    , m_outer(g_current)
{
    g_current = this;
}

HierarchyTrackLoad::~HierarchyTrackLoad()
{
    g_current = m_outer;
    if (!m_finished) {
        destroy_created();
    }
}

void HierarchyTrackLoad::finish()
{
    std::set<const void*> seen;
    for (const TrackPtr& root : m_roots) {
        check(root, nullptr, 1, seen);
    }
    // A track created but not in the tree was made by a damaged parent pointer.
    if (seen.size() != m_created.size()) {
        refuse();
    }
    m_finished = true;
    g_current = m_outer;
    for (TrackPtr& root : m_roots) {
        own(root);
    }
}

void HierarchyTrackLoad::check(const TrackPtr& track, const HierarchyAnimationTrack* parent, size_t depth,
                               std::set<const void*>& seen) const
{
    if (!track) {
        return;
    }
    // Compared by address only: a damaged parent may point at anything.
    if (depth > max_depth || !seen.insert(track.get()).second || track->m_parent != parent) {
        refuse();
    }
    for (const HierarchyAnimationTrack::Child& child : track->m_tracks) {
        check(child.first, track.get(), depth + 1, seen);
    }
}

void HierarchyTrackLoad::own(TrackPtr& slot)
{
    if (!slot) {
        return;
    }
    slot = TrackPtr(slot.get());
    for (HierarchyAnimationTrack::Child& child : slot->m_tracks) {
        own(child.first);
    }
}

void HierarchyTrackLoad::destroy_created()
{
    // The lent pointers own nothing: drop the roots', then free each track once.
    m_roots.clear();
    const std::set<void*> created = std::move(m_created);
    m_created.clear();
    for (void* track : created) {
        delete static_cast<HierarchyAnimationTrack*>(track);
    }
}

HierarchyTrackLoad::TrackPtr HierarchyTrackLoad::lend(HierarchyAnimationTrack* read)
{
    HierarchyTrackLoad* load = g_current;
    if (!read) {
        return nullptr;
    }
    if (!load) {
        return TrackPtr(read);
    }
    if (load->m_created.count(read) == 0 || !load->m_lent.insert(read).second) {
        refuse();
    }
    return TrackPtr(read, [](HierarchyAnimationTrack*) {});
}

void HierarchyTrackLoad::created(void* track)
{
    if (g_current) {
        g_current->m_created.insert(track);
    }
}

void HierarchyTrackLoad::destroyed(void* track)
{
    if (g_current) {
        g_current->m_created.erase(track);
        g_current->m_lent.erase(track);
    }
}

HierarchyTrackLoad::Level::Level()
{
    if (g_current && ++g_current->m_depth > max_depth) {
        --g_current->m_depth;
        refuse();
    }
}

HierarchyTrackLoad::Level::~Level()
{
    if (g_current) {
        --g_current->m_depth;
    }
}

} // namespace kq::base_game

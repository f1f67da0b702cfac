#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

namespace kq::base_game {

class HierarchyAnimationTrack;

// Reads the tracks of one animation. The serialisation library leaks every
// track it created when a file fails half-way, and damaged object ids make it
// build cycles of owners or hand back objects of other types. So the tracks
// the archive creates are only lent to the tree while it reads; when the file
// has read whole and is the tree the writer writes (each track once, each
// knowing its parent, no deeper than `max_depth`) the tree takes them, and
// otherwise every one is destroyed.
class HierarchyTrackLoad
{
public:
    using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;

    // Far deeper than any animation the game has; bounds the recursive read.
    static constexpr size_t max_depth = 64;

    // `roots` is the animation's list of top-level tracks, read under this load.
    explicit HierarchyTrackLoad(std::vector<TrackPtr>& roots);
    ~HierarchyTrackLoad();

    HierarchyTrackLoad(const HierarchyTrackLoad&) = delete;
    HierarchyTrackLoad& operator=(const HierarchyTrackLoad&) = delete;

    // Checks the tree and hands it its tracks; the archive exception for a
    // damaged one.
    void finish();

    // A track pointer as the archive read it: null, or a track this load
    // created and has not lent before; the archive exception otherwise.
    // Without a load on this thread (a track read on its own, never from a
    // file) the track is owned at once.
    static TrackPtr lend(HierarchyAnimationTrack* read);

    // The track's allocation functions report here.
    static void created(void* track);
    static void destroyed(void* track);

    // Held while one track reads its own fields.
    class Level
    {
    public:
        Level();
        ~Level();
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

private:
    void check(const TrackPtr& track, const HierarchyAnimationTrack* parent, size_t depth,
               std::set<const void*>& seen) const;
    static void own(TrackPtr& slot);
    void destroy_created();

    std::vector<TrackPtr>& m_roots;
    std::set<void*> m_created;
    std::set<void*> m_lent;
    size_t m_depth = 0;
    bool m_finished = false;
    HierarchyTrackLoad* m_outer;
};

} // namespace kq::base_game

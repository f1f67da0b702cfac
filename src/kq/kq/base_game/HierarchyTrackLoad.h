#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kq::resource_manager {
class BinaryInputArchive;
}

namespace kq::base_game {

class HierarchyAnimationTrack;

// Reads the tracks of one animation file without the serialisation library's
// pointer loading: that trusts the class and object ids it reads (a damaged
// id makes it use one object as another or dereference nothing), leaks what
// it built when a file fails half-way, and builds cycles of owners. The
// pointer records are read here in the library's binary form; every track is
// new where the tree holds it, a parent pointer names a track already read,
// and the depth is bounded. The tree is kept only when the whole file reads
// and is the tree the writer writes (each track knowing its parent); a
// damaged file raises the archive exception and frees everything it built.
class HierarchyTrackLoad
{
public:
    using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;

    // Far deeper than any animation the game has; bounds the recursive read.
    static constexpr size_t max_depth = 64;

    // `roots` is the animation's list of top-level tracks, read under this load.
    HierarchyTrackLoad(resource_manager::BinaryInputArchive& archive, std::vector<TrackPtr>& roots);
    ~HierarchyTrackLoad();

    HierarchyTrackLoad(const HierarchyTrackLoad&) = delete;
    HierarchyTrackLoad& operator=(const HierarchyTrackLoad&) = delete;

    // Checks every track's parent; the archive exception for a damaged tree.
    void finish();

    // The pointer records of the load running on this thread (the archive
    // exception without one): a track of the tree, read with its body, and a
    // parent pointer.
    static TrackPtr read_track(resource_manager::BinaryInputArchive& archive);
    static HierarchyAnimationTrack* read_parent(resource_manager::BinaryInputArchive& archive);

private:
    static HierarchyTrackLoad& current(resource_manager::BinaryInputArchive& archive);
    // The class id, with the class information before the first track; false
    // for an empty pointer.
    bool read_class(resource_manager::BinaryInputArchive& archive);
    void check(const TrackPtr& track, const HierarchyAnimationTrack* parent) const;

    resource_manager::BinaryInputArchive& m_archive;
    std::vector<TrackPtr>& m_roots;
    // Every track read, by object id from the first track's.
    std::vector<TrackPtr> m_tracks;
    uint32_t m_first_id = 0;
    int16_t m_class_id = 0;
    bool m_class_known = false;
    unsigned int m_version = 0;
    size_t m_depth = 0;
    bool m_finished = false;
    HierarchyTrackLoad* m_outer;
};

} // namespace kq::base_game

#pragma once

#include <mutex>

namespace kq::resource_manager {

// The one process-wide recursive lock over the context map, every context's
// cache and the loading segments. Recursive, because creating a resource loads
// the resources it refers to on the same thread. Hold it only for resource
// work: code run under it (resource loading, progress callbacks) must never
// wait for another thread or take a lock that such a thread may hold.
// Lock order: this lock, the music-theme manager's mutex, a sound's own
// mutex, ogg_decoder_mutex; each is taken only under those before it.
class ResourceLock
{
public:
    ResourceLock();
    ~ResourceLock();

    ResourceLock(const ResourceLock&) = delete;
    ResourceLock& operator=(const ResourceLock&) = delete;

    static std::recursive_mutex& mutex();
    // Whether this thread holds the lock through a ResourceLock: locks that
    // must be taken before it check this instead of risking a deadlock.
    static bool held_by_this_thread();
};

} // namespace kq::resource_manager

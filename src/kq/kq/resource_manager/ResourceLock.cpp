/*
 * Counts, per thread, the ResourceLock objects alive on that thread, so a thread can tell whether
 * it already holds the shared recursive lock.
 */
#include "kq/resource_manager/ResourceLock.h"

namespace kq::resource_manager {

namespace {

// Per-thread nesting count: the mutex is recursive, so a single thread may hold several
// ResourceLocks at once.
thread_local int lock_depth = 0;

} // namespace

ResourceLock::ResourceLock()
{
    mutex().lock();
    // Raised only after the lock is taken, so the count never claims a lock not yet held.
    ++lock_depth;
}

ResourceLock::~ResourceLock()
{
    // Lowered before unlocking, mirroring the constructor's order.
    --lock_depth;
    mutex().unlock();
}

bool ResourceLock::held_by_this_thread()
{
    return lock_depth > 0;
}

std::recursive_mutex& ResourceLock::mutex()
{
    // Function-local static: built on first use, so a lock taken during static initialisation
    // still finds it.
    static std::recursive_mutex instance;
    return instance;
}

} // namespace kq::resource_manager

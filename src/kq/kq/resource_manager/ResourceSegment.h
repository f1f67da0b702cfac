#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kq/resource_manager/ResourceID.h"

namespace kq::resource_manager {

// What was first loaded while a named segment was active, and its byte total.
struct ResourceSegment
{
    // Called with the new total on the loading thread while the resource lock
    // is held: it must return quickly and never wait for another thread or
    // lock (publishing the value with an atomic store is the intended use).
    using ProgressCallback = std::function<void(uint32_t)>;

    std::string name;
    uint32_t total = 0;
    std::vector<ResourceID> ids;
    ProgressCallback progress_callback;
    // Set once its ids have been dropped from the caches.
    bool unloaded = false;
};

} // namespace kq::resource_manager

#pragma once

#include <string>

#include "kq/resource_manager/ResourceSegment.h"

namespace kq::resource_manager {

// Keeps a loading segment of the current manager active for its lifetime.
class ResourceSegmentRecorder
{
public:
    ResourceSegmentRecorder(const std::string& name, const ResourceSegment::ProgressCallback& progress_callback);
    ~ResourceSegmentRecorder();

    ResourceSegmentRecorder(const ResourceSegmentRecorder&) = delete;
    ResourceSegmentRecorder& operator=(const ResourceSegmentRecorder&) = delete;

private:
    std::string m_name;
};

} // namespace kq::resource_manager

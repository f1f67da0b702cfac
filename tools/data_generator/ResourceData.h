#pragma once

#include <cstdint>
#include <string>

#include "DataSet.h"

namespace kq::data_generator {

// The archive that holds the generated resources of the "zip" folders.
constexpr const char* main_archive = "data/main.wqs";

// The disk folders of the resource-folder table and the default options
// files beside the executable.
void add_resource_folders(DataSet& data);
void add_default_options(DataSet& data);
// Segment-size files: run last, they count what the other parts added.
void add_segment_sizes(DataSet& data);
// The segment-size file of one loading segment: what its job counts, in bytes.
void add_segment_size(DataSet& data, const std::string& segment, uint64_t bytes);

} // namespace kq::data_generator

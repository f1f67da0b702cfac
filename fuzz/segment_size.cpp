// Feeds arbitrary bytes to the segment size reader. A size that reads saves,
// and reads back to the same size.

#include <cstdint>
#include <memory>

#include "RoundTrip.h"
#include "kq/resource_manager/SegmentSizeResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check_round_trip(data, size, [] { return std::make_shared<kq::resource_manager::SegmentSizeResource>(); });
    return 0;
}

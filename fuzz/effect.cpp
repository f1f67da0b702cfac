// Feeds arbitrary bytes to the effect reader, with the sample shaders on the
// software device. An effect that reads saves, and reads back to the same
// effect.

#include <cstdint>
#include <memory>

#include "RenderData.h"
#include "RoundTrip.h"
#include "kq/render_system/Effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up_render_data();
    fuzz::check_round_trip(data, size, [] { return std::make_shared<kq::render_system::Effect>(); });
    return 0;
}

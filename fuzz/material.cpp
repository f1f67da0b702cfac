// Feeds arbitrary bytes to the material reader, with the sample effects and
// shaders on the software device. A material that reads names at least one
// effect, saves, and reads back to the same material.

#include <cstdint>
#include <memory>

#include "RenderData.h"
#include "RoundTrip.h"
#include "kq/render_system/Material.h"

using kq::render_system::Material;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up_render_data();
    fuzz::check_round_trip(
        data, size, [] { return std::make_shared<Material>(); },
        [](const Material& material) { fuzz::check(!material.effects.empty()); });
    return 0;
}

// Feeds arbitrary bytes, as a vertex and as a pixel shader file, to the
// shader context on the software device: the file is parsed and the device
// builds its program, or the engine exception says why not. A shader that
// loads has its stage and no more registers than the file allows.

#include <cstdint>
#include <memory>
#include <string>

#include "MemoryStreams.h"
#include "RenderData.h"
#include "RoundTrip.h"
#include "kq/Exception.h"
#include "kq/graphics/DeviceShader.h"
#include "kq/graphics/ShaderFile.h"

using kq::resource_manager::ResourceID;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up_render_data();
    auto streams = std::make_shared<fuzz::MemoryStreams>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    streams->put("rt_vertex_shader", "fuzz.vsh", text);
    streams->put("rt_pixel_shader", "fuzz.psh", text);
    kq::graphics::ShaderResourceContext context(streams);
    const struct {
        const char* type;
        const char* name;
        kq::graphics::ShaderStage stage;
    } kinds[] = {{"rt_vertex_shader", "fuzz.vsh", kq::graphics::shs_vertex},
                 {"rt_pixel_shader", "fuzz.psh", kq::graphics::shs_pixel}};
    for (const auto& kind : kinds) {
        try {
            const auto shader =
                std::dynamic_pointer_cast<kq::graphics::DeviceShader>(context.on_create_resource(ResourceID(kind.type, kind.name, 0)));
            fuzz::check(shader && shader->stage() == kind.stage);
            fuzz::check(shader->declared_registers() <= kq::graphics::ShaderFile::max_registers);
        } catch (const kq::Exception&) {
        }
    }
    return 0;
}

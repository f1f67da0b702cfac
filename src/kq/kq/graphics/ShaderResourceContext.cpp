/*
 * Creates shader resources. It opens the id's stream, takes the device at the id's device index
 * and creates a pixel or vertex shader by the id's type, compared against tag objects held in
 * function-local statics. After recording the id and the stream length, it reads the text once and
 * gives separate copies to the parser and to the shader's own loader.
 */
#include "kq/graphics/ShaderResourceContext.h"

#include <sstream>

#include "kq/Exception.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::graphics {

using resource_manager::BaseResource;
using resource_manager::ResourceID;

namespace {

const low_level_logic::NamedId& rt_pixel_shader()
{
    static const low_level_logic::NamedId type("rt_pixel_shader");
    return type;
}

const low_level_logic::NamedId& rt_vertex_shader()
{
    static const low_level_logic::NamedId type("rt_vertex_shader");
    return type;
}

} // namespace

ShaderResourceContext::ShaderResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<BaseResource> ShaderResourceContext::on_create_resource(const ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Shader resource not found");
    }
    GraphicsDevice& device = GraphicsDeviceContext::device_of(id);
    std::shared_ptr<DeviceShader> shader;
    if (id.type() == rt_pixel_shader()) {
        shader = device.create_pixel_shader();
    } else if (id.type() == rt_vertex_shader()) {
        shader = device.create_vertex_shader();
    }
    // An id of any other type leaves the pointer empty and ends here, after the device was already
    // looked up.
    if (!shader) {
        KQ_THROW_UNREACHABLE("ShaderResourceContext: no shader of type \"" + id.type().name() + "\" for "
                             + id.m_name);
    }
    shader->set_id(id);
    shader->set_size(resource_manager::stream_length(*stream));
    // The file is read here too, so every device's shader knows how many
    // registers the effects may write (the effect loader checks its bindings
    // against that). A longer file than the parser takes is refused by it.
    std::string text(ShaderFile::max_file_size + 1, '\0');
    stream->read(&text[0], std::streamsize(text.size()));
    text.resize(size_t(stream->gcount()));
    // Two streams over the same text, because parsing consumes its stream; load must start from
    // the first byte again.
    std::istringstream declared(text);
    // The shader's own stage is the expected one, so a pixel-stage file requested as a vertex
    // shader throws before load runs.
    const ShaderFile file = ShaderFile::parse(declared, shader->stage());
    std::istringstream program(text);
    shader->load(program);
    // Taken from the parsed file, and only reached when both parse and load returned.
    shader->set_declared_registers(file.m_registers);
    return shader;
}

} // namespace kq::graphics

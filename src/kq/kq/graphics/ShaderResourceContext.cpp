#include "kq/graphics/ShaderResourceContext.h"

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
    if (!shader) {
        KQ_THROW_UNREACHABLE("ShaderResourceContext: no shader of type \"" + id.type().name() + "\" for "
                             + id.m_name);
    }
    shader->set_id(id);
    shader->set_size(resource_manager::stream_length(*stream));
    shader->load(*stream);
    return shader;
}

} // namespace kq::graphics

/*
 * Defines the render system's resource-type ids and two lookups that build a ResourceID from them
 * and fetch it through the current ResourceContextManager. Each id is a function-local static,
 * built on the first call and then returned by reference, so every caller sees the same object.
 */
#include "kq/render_system/RenderResourceTypes.h"

#include "kq/graphics/DeviceTexture.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

const low_level_logic::NamedId& rt_effect()
{
    // A function-local static does not depend on initialisation order across translation units.
    // C++11 also makes its first construction thread-safe.
    static const low_level_logic::NamedId type("rt_effect");
    return type;
}

const low_level_logic::NamedId& rt_material()
{
    static const low_level_logic::NamedId type("rt_material");
    return type;
}

const low_level_logic::NamedId& rt_font()
{
    static const low_level_logic::NamedId type("rt_font");
    return type;
}

const low_level_logic::NamedId& rt_font_texture()
{
    static const low_level_logic::NamedId type("rt_font_texture");
    return type;
}

const low_level_logic::NamedId& rt_true_type_font()
{
    static const low_level_logic::NamedId type("rt_true_type_font");
    return type;
}

const low_level_logic::NamedId& rt_font_implementation()
{
    static const low_level_logic::NamedId type("rt_font_implementation");
    return type;
}

std::shared_ptr<graphics::DeviceTexture> get_font_texture_resource(const std::string& name, uint8_t device_index)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // A resource with this id that is not a DeviceTexture also comes back empty.
    return std::dynamic_pointer_cast<graphics::DeviceTexture>(
        manager->get_resource(resource_manager::ResourceID(rt_font_texture(), name, device_index)));
}

std::shared_ptr<TrueTypeFont> get_true_type_font_resource(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // The request always uses device index 0, whatever the caller's device, unlike the font
    // texture lookup, which takes one. A resource that is not a TrueTypeFont yields empty.
    return std::dynamic_pointer_cast<TrueTypeFont>(
        manager->get_resource(resource_manager::ResourceID(rt_true_type_font(), name, 0)));
}

} // namespace kq::render_system

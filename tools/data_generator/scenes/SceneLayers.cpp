/*
 * Builds SceneLayer values for the scene data. cell_layer sets only the name and the caption. Each
 * of the other helpers starts from it and adds a rectangle, a colour and flags, or a ticket's name
 * and look.
 */
#include "scenes/SceneContent.h"

#include "scenes/SceneGrid.h"

namespace kq::data_generator {

SceneLayer cell_layer(const std::string& name, const std::wstring& caption)
{
    SceneLayer layer;
    layer.m_name = name;
    layer.m_caption = caption;
    return layer;
}

SceneLayer placed_layer(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::wstring& caption)
{
    SceneLayer layer = cell_layer(name, caption);
    layer.m_x = x;
    layer.m_y = y;
    layer.m_width = width;
    layer.m_height = height;
    return layer;
}

SceneLayer plain_scene_layer(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                             const Rgb& colour, bool above_items)
{
    // Plain layers are coloured rectangles that take no input.
    SceneLayer layer = placed_layer(name, x, y, width, height);
    layer.m_ground = colour;
    layer.m_plain = true;
    layer.m_input = false;
    layer.m_above_items = above_items;
    return layer;
}

SceneLayer ticket_layer(const std::string& id, const std::vector<std::string>& dependencies, const std::string& host)
{
    // The name packs in the id, the dependencies and the host. Id "2", dependencies {"1"} and host
    // "hook -t" give "ticket -2 -1 [hook -t]", which is the form ticket_layer_errors reads back.
    std::string name = std::string(scene_ticket_fragment) + id;
    for (const std::string& dependency : dependencies) {
        name += " -" + dependency;
    }
    name += " [" + host + "]";
    SceneLayer layer = cell_layer(name, L"ticket");
    layer.m_near = host;
    layer.m_x = 6;
    // This gives 40 - 16 = 24. The ticket keeps the host's name in m_near.
    layer.m_y = scene_item_height - 16;
    layer.m_width = scene_ticket_width;
    layer.m_height = scene_ticket_height;
    layer.m_ground = {250, 214, 120};
    layer.m_ink = {90, 40, 20};
    layer.m_above_items = true;
    return layer;
}

} // namespace kq::data_generator

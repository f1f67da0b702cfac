#include "kq/user_interface/TexturedVertex.h"

#include "kq/graphics/DynamicPrimitive.h"

namespace kq::user_interface {

namespace {

uint32_t channel(float component)
{
    if (!(component > 0.0f)) {
        return 0;
    }
    if (component >= 1.0f) {
        return 255;
    }
    return uint32_t(component * 255.0f);
}

// The class id of the toolkit's primitive, made with the others before the entry point.
const int32_t textured_primitive_type_id = graphics::DynamicPrimitive<TexturedVertex>::static_type_id();

} // namespace

TexturedVertex make_textured_vertex(float x, float y, float z, float u, float v, float red, float green, float blue,
                                    float alpha)
{
    TexturedVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.color = channel(red) | (channel(green) << 8) | (channel(blue) << 16) | (channel(alpha) << 24);
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace kq::user_interface

#include "kq/render_system/TextVertex.h"

#include <cmath>

#include <boost/numeric/conversion/cast.hpp>

#include "kq/graphics/DynamicPrimitive.h"

namespace kq::render_system {

namespace {

uint32_t channel(float component)
{
    const float scaled = component * 255.0f;
    // The conversion's range test lets a NaN through to an undefined cast.
    if (std::isnan(scaled)) {
        throw boost::numeric::positive_overflow();
    }
    return boost::numeric_cast<uint8_t>(scaled);
}

// The class id of the text primitive, made with the others before the entry point.
const int32_t text_primitive_type_id = graphics::DynamicPrimitive<TextVertex>::static_type_id();

} // namespace

TextVertex make_text_vertex(float x, float y, float z, float u, float v, float red, float green, float blue,
                            float alpha)
{
    TextVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.color = channel(red) | (channel(green) << 8) | (channel(blue) << 16) | (channel(alpha) << 24);
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace kq::render_system

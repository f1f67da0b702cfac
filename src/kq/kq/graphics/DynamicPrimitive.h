#pragma once

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "kq/TypeIdRegistry.h"
#include "kq/graphics/BasePrimitive.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/VertexFormat.h"

namespace kq::graphics {

// Triangles of 24-byte vertices (format vf_textured) that the owner refills
// whenever its geometry changes; the arrays keep their storage between
// rebuilds. V is TextVertex or TexturedVertex.
template <class V>
class DynamicPrimitive : public BasePrimitive
{
    KQ_TYPE_ID_DECLARE()

public:
    static_assert(sizeof(V) == 24, "the vertex layout of vf_textured is 24 bytes");

    // The largest vertex count the draw operations are handed (16 bits).
    static constexpr uint32_t max_vertex_count = 0xFFFF;

    explicit DynamicPrimitive(GraphicsDevice* device)
        : BasePrimitive(device)
    {
    }

    // Indexed triangles. More vertices than the 16-bit count holds draw only
    // the leading triangles inside that count. Vertices without indices draw
    // nothing: the non-indexed call gets no triangles, since the device would
    // read its vertices as a list the owner never built.
    int32_t draw() override
    {
        const void* vertex_data = vertices.empty() ? nullptr : vertices.data();
        if (indices.empty()) {
            m_device->draw_user_primitives(pt_triangle_list, 0, vertex_data, vf_textured);
            return 0;
        }
        const uint32_t vertex_count = uint32_t(std::min<size_t>(vertices.size(), max_vertex_count));
        uint32_t triangle_count = uint32_t(indices.size() / 3);
        if (vertices.size() > max_vertex_count) {
            triangle_count = triangles_within(vertex_count);
        }
        m_device->draw_indexed_user_primitives(pt_triangle_list, triangle_count, vertex_count, indices.data(),
                                               vertex_data, vf_textured);
        return 0;
    }

    std::vector<V> vertices;
    std::vector<uint16_t> indices;

private:
    // The number of leading triangles whose indices all lie below the count.
    uint32_t triangles_within(uint32_t vertex_count) const
    {
        uint32_t count = 0;
        for (size_t i = 0; i + 3 <= indices.size(); i += 3, ++count) {
            if (indices[i] >= vertex_count || indices[i + 1] >= vertex_count || indices[i + 2] >= vertex_count) {
                break;
            }
        }
        return count;
    }
};

// One class id per vertex type; the vertex type's source file registers it
// during static initialisation.
template <class V>
int32_t DynamicPrimitive<V>::static_type_id()
{
    static const int32_t id = ::kq::type_id_of(::kq::readable_type_name(typeid(DynamicPrimitive<V>)));
    return id;
}

template <class V>
int32_t DynamicPrimitive<V>::type_id() const
{
    return static_type_id();
}

} // namespace kq::graphics

#include "kq/graphics/VertexFormat.h"

namespace kq::graphics {

namespace {

uint32_t field_mask(uint32_t field)
{
    return uint32_t(uint64_t(7) << (vf_texture_field_first_bit + 3 * field));
}

} // namespace

uint32_t add_texture_coordinates(uint32_t format)
{
    for (uint32_t field = 0; field < vf_texture_field_count; ++field) {
        if ((format & field_mask(field)) == 0) {
            // The last field is one bit wide (bit 31) and cannot hold a set.
            const uint64_t set = uint64_t(vf_texture_two_floats) << (vf_texture_field_first_bit + 3 * field);
            if (set > 0xFFFFFFFFu) {
                break;
            }
            return format | uint32_t(set);
        }
    }
    return format | vf_no_free_field;
}

uint32_t vertex_size(uint32_t format)
{
    const uint32_t base_mask = (1u << vf_texture_field_first_bit) - 1;
    if ((format & base_mask) != vf_position_color) {
        return 0;
    }
    uint32_t size = 3 * sizeof(float) + sizeof(uint32_t);
    bool free_seen = false;
    for (uint32_t field = 0; field < vf_texture_field_count; ++field) {
        const uint32_t value = (format & field_mask(field)) >> (vf_texture_field_first_bit + 3 * field);
        if (value == 0) {
            free_seen = true;
            continue;
        }
        // Sets follow each other from the lowest field; a gap or another kind
        // of set is not a layout this engine makes.
        if (value != vf_texture_two_floats || free_seen) {
            return 0;
        }
        size += 2 * sizeof(float);
    }
    return size;
}

} // namespace kq::graphics

#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::base_game {

// A one-bit picture of a layer's painted pixels ("rt_selection_mask"), for
// pixel-exact clicking. File: flag byte (non-zero: every pixel set, nothing
// follows), width and height as little-endian 16-bit values, then
// width * height / 8 + 1 bytes of bits, the least significant bit first.
class SelectionMask : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    SelectionMask();
    SelectionMask(int32_t width, int32_t height, bool all_set);
    ~SelectionMask() override;

    // Throws the engine exception for a file shorter than its header says,
    // before anything is allocated for it.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    // x and y are clamped into the mask. A mask without pixels has none set
    // unless it is all set.
    bool is_set(int32_t x, int32_t y) const;
    void set(int32_t x, int32_t y, bool value);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    bool all_set() const { return m_all_set; }
    // Empty when all set: such a mask needs no bits.
    const std::vector<uint8_t>& bits() const { return m_bits; }

    // The byte count of the bits for a size (one more than width * height / 8).
    static uint32_t bit_bytes(int32_t width, int32_t height);

private:
    int32_t m_width;
    int32_t m_height;
    bool m_all_set;
    std::vector<uint8_t> m_bits;
};

} // namespace kq::base_game

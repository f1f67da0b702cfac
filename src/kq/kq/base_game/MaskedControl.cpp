/*
 * Implements the masked layer: the constructor gives the control a MaskedControlRenderable for its
 * texture quad, the copy constructor and clone share the mask with the source, and hit_test first
 * defers to the base rectangle test and only then samples the mask in a square around the point.
 */
#include "kq/base_game/MaskedControl.h"

#include <algorithm>
#include <cstdlib>

#include "kq/base_game/MaskedControlRenderable.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(MaskedControl)

namespace {

// Truncated toward zero; values far outside any mask stay far outside, so
// the conversion never overflows.
int32_t mask_coordinate(float value)
{
    // Clamped, then truncated: 3.7 gives 3, -0.5 gives 0, 5e9 gives 1000000.
    return static_cast<int32_t>(std::clamp(value, -1.0e6f, 1.0e6f));
}

} // namespace

MaskedControl::MaskedControl(const std::shared_ptr<SelectionMask>& mask, user_interface::UserInterfaceContext* context,
                             const mathematics::Vector2<float>& texture_origin,
                             const mathematics::Vector2<float>& texture_size,
                             const std::shared_ptr<graphics::DeviceTexture>& texture, const std::string& name)
    : AnimatedControl(name, context)
    , m_mask(mask)
{
    set_renderable(
        std::make_shared<MaskedControlRenderable>(texture_origin, context->render_context(), texture_size, texture));
}

MaskedControl::MaskedControl(const MaskedControl& other)
    : AnimatedControl(other)
    , m_mask(other.m_mask)
{
}

MaskedControl::~MaskedControl() = default;

user_interface::BaseControl::ControlPtr MaskedControl::clone() const
{
    return ControlPtr(new MaskedControl(*this));
}

bool MaskedControl::hit_test(float x, float y) const
{
    if (!BaseControl::hit_test(x, y)) {
        return false;
    }
    if (!m_mask) {
        return true;
    }
    // The mask is sampled relative to the control's anchor corner, so the point is shifted by the
    // anchor offset.
    const mathematics::Vector2<float> corner = anchor_offset();
    // A margin of 2 samples a 5 by 5 square, 25 pixels; a margin of 0 samples only the point
    // itself, so both modes then agree.
    const int32_t reach = std::abs(m_hit_margin);
    const bool any = m_hit_margin >= 0;
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            const bool set = m_mask->is_set(mask_coordinate(x + float(dx) - corner.x),
                                            mask_coordinate(y + float(dy) - corner.y));
            if (any && set) {
                return true;
            }
            if (!any && !set) {
                return false;
            }
        }
    }
    // With any, no sample was set, so false; with all, every sample was set, so true.
    return !any;
}

} // namespace kq::base_game

#pragma once

#include <memory>
#include <string>

#include "kq/base_game/AnimatedControl.h"
#include "kq/mathematics/Vector2.h"

namespace kq::graphics {
class DeviceTexture;
}

namespace kq::base_game {

class SelectionMask;

// One layer of a layout: a textured rectangle, clickable like a button, that
// reacts only where its selection mask is painted (widened or narrowed by
// the hit margin). Without a mask the rectangle decides.
class MaskedControl : public AnimatedControl
{
    KQ_TYPE_ID_DECLARE()

public:
    MaskedControl(const std::shared_ptr<SelectionMask>& mask, user_interface::UserInterfaceContext* context,
                  const mathematics::Vector2<float>& texture_origin, const mathematics::Vector2<float>& texture_size,
                  const std::shared_ptr<graphics::DeviceTexture>& texture, const std::string& name);
    ~MaskedControl() override;

    // Margin m >= 0: hit when any mask pixel within m of the point is set;
    // m < 0: only when every pixel within |m| is set.
    bool hit_test(float x, float y) const override;
    // Shares the mask.
    ControlPtr clone() const override;

    const std::shared_ptr<SelectionMask>& mask() const { return m_mask; }

protected:
    MaskedControl(const MaskedControl& other);

private:
    std::shared_ptr<SelectionMask> m_mask;
};

} // namespace kq::base_game

#pragma once

#include <cstdint>
#include <memory>

#include "kq/mathematics/Matrix4x4.h"

namespace kq::render_system {

class RenderParameters;

// The drawable of one control: the control tells it of its changes, the
// renderer asks it to draw with the frame's RenderParameters.
class BaseRenderable
{
public:
    BaseRenderable();
    // Copies the transform and the flag; the link is not copied.
    BaseRenderable(const BaseRenderable& other);
    BaseRenderable& operator=(const BaseRenderable& other);
    virtual ~BaseRenderable();

    virtual int32_t type_id() const = 0;
    // A new, independent copy (its own material instances and primitives).
    virtual std::shared_ptr<BaseRenderable> on_clone() const = 0;
    // A hook no renderable uses; it does nothing.
    virtual void on_hook(void* argument);
    // Draws with the device of the parameters' render context; the world
    // matrix in the parameters is already that of the owning control.
    virtual void render(RenderParameters& parameters) = 0;
    // The RenderPassId bit the renderable draws in.
    virtual uint32_t render_pass() const = 0;

    // Kept for the interface; nothing reads them.
    mathematics::Matrix4x4<float> m_transform;
    bool m_flag;
    void* m_link;
};

// How a control's copy clones its renderable: on_clone into `out`.
void clone_renderable(const BaseRenderable& renderable, std::shared_ptr<BaseRenderable>& out);

} // namespace kq::render_system

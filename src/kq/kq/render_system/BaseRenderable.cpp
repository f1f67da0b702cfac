/*
 * Construction sets the identity transform and the flag on; copies take the transform and flag but
 * start with a null link.
 */
#include "kq/render_system/BaseRenderable.h"

namespace kq::render_system {

BaseRenderable::BaseRenderable()
    : m_transform(1.0f), m_flag(true), m_link(nullptr)
{
}

BaseRenderable::BaseRenderable(const BaseRenderable& other)
    : m_transform(other.m_transform), m_flag(other.m_flag), m_link(nullptr)
{
}

// Assignment leaves this object's own m_link as it was.
BaseRenderable& BaseRenderable::operator=(const BaseRenderable& other)
{
    m_transform = other.m_transform;
    m_flag = other.m_flag;
    return *this;
}

BaseRenderable::~BaseRenderable() = default;

void BaseRenderable::on_hook(void* /*argument*/) {}

// Goes through the virtual on_clone, so out gets the derived type.
void clone_renderable(const BaseRenderable& renderable, std::shared_ptr<BaseRenderable>& out)
{
    out = renderable.on_clone();
}

} // namespace kq::render_system

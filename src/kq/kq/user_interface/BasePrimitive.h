#pragma once

namespace kq::user_interface {

// A piece of a renderable's geometry that rebuilds its vertices from its
// fields whenever its owner says so (never per frame). The position is in
// the owning renderable's local pixels.
class BasePrimitive
{
public:
    virtual ~BasePrimitive();

    // Empties and refills the vertices and indices from the fields.
    virtual void rebuild() = 0;

    void set_position(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    float x() const { return m_x; }
    float y() const { return m_y; }

protected:
    BasePrimitive() = default;
    BasePrimitive(const BasePrimitive&) = default;
    BasePrimitive& operator=(const BasePrimitive&) = default;

    float m_x = 0;
    float m_y = 0;
};

} // namespace kq::user_interface

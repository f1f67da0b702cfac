#pragma once

#include <cstdint>

#include "kq/mathematics/KeyTrackBase.h"

namespace kq::mathematics {

// A step: a segment has the value of the key it starts with.
template <class T>
class DiscreteInterpolator : public KeyTrackBase<T, BaseKey<T>>
{
public:
    virtual void interpolate(T& out, float /*time*/, int32_t index) { out = this->m_keys[index].m_value; }
};

} // namespace kq::mathematics

#pragma once

#include <cstdint>

#include "kq/mathematics/KeyTrackBase.h"

namespace kq::mathematics {

// Straight-line blend between two keys, element by element; T provides
// difference, scale and sum (Matrix4x4 does). Nothing re-orthonormalises.
template <class T>
class LinearInterpolator : public KeyTrackBase<T, BaseKey<T>>
{
public:
    virtual void interpolate(T& out, float time, int32_t index)
    {
        const BaseKey<T>& from = this->m_keys[index];
        const BaseKey<T>& to = this->m_keys[index + 1];
        const float f = (time - from.m_time) / (to.m_time - from.m_time);
        out = T::sum(from.m_value, T::scale(T::difference(to.m_value, from.m_value), f));
    }
};

} // namespace kq::mathematics

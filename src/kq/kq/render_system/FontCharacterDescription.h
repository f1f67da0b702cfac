#pragma once

#include <boost/serialization/nvp.hpp>

#include "kq/mathematics/Vector2.h"

namespace kq::render_system {

// The cell of one character of a bitmap font's table.
class FontCharacterDescription
{
public:
    mathematics::Vector2<float> m_left_upper_corner;
    mathematics::Vector2<float> m_right_bottom_corner;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_left_upper_corner", m_left_upper_corner);
        archive& boost::serialization::make_nvp("m_right_bottom_corner", m_right_bottom_corner);
    }
};

} // namespace kq::render_system

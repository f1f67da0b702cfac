#pragma once

#include <boost/serialization/nvp.hpp>

#include "kq/mathematics/Dimensions2.h"
#include "kq/mathematics/Vector2.h"

namespace kq::render_system {

// Where one character lies in its font's texture and how far the pen moves
// after it. Texture coordinates count v from the top row of the image.
class TrueTypeGlyph
{
public:
    mathematics::Vector2<float> m_texture_top_left;
    mathematics::Vector2<float> m_texture_bottom_right;
    // The cell in texture pixels; the glyph is drawn at exactly this size.
    mathematics::Dimensions2<float> m_size_on_texture;
    // The pen's advance in pixels, fractional.
    float m_original_width = 0.0f;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_texture_top_left", m_texture_top_left);
        archive& boost::serialization::make_nvp("m_texture_bottom_right", m_texture_bottom_right);
        archive& boost::serialization::make_nvp("m_size_on_texture", m_size_on_texture);
        archive& boost::serialization::make_nvp("m_original_width", m_original_width);
    }
};

} // namespace kq::render_system

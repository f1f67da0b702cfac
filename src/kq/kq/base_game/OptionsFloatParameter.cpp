#include "kq/base_game/OptionsFloatParameter.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "kq/base_game/Parameter.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(OptionsFloatParameter)

OptionsFloatParameter::OptionsFloatParameter(const std::string& name, float value)
    : BaseOptionsParameter(name)
    , m_value(value)
{
}

std::string OptionsFloatParameter::to_string() const
{
    return Parameter::float_text(m_value);
}

void OptionsFloatParameter::from_string(const std::string& text)
{
    // The file can be edited: "nan", "inf" or a value beyond the float range
    // keeps the value asked for as the default.
    const double value = std::atof(text.c_str());
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        m_value = static_cast<float>(value);
    }
}

} // namespace kq::base_game

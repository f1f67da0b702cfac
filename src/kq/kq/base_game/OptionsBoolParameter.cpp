/*
 * Converts a boolean option to and from its text in an options file.
 */
#include "kq/base_game/OptionsBoolParameter.h"

#include "kq/base_game/Parameter.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(OptionsBoolParameter)

OptionsBoolParameter::OptionsBoolParameter(const std::string& name, bool value)
    : BaseOptionsParameter(name)
    , m_value(value)
{
}

std::string OptionsBoolParameter::to_string() const
{
    return Parameter::bool_text(m_value);
}

void OptionsBoolParameter::from_string(const std::string& text)
{
    // Only exactly "true" is true; "1", "True" or anything else reads as false.
    m_value = text == "true";
}

} // namespace kq::base_game

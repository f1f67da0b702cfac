/*
 * An options parameter whose value is plain text: to_string hands back the stored string and
 * from_string replaces it whole, with no parsing or checking.
 */
#include "kq/base_game/OptionsStringParameter.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(OptionsStringParameter)

OptionsStringParameter::OptionsStringParameter(const std::string& name, std::string value)
    : BaseOptionsParameter(name)
    , m_value(std::move(value))
{
}

std::string OptionsStringParameter::to_string() const
{
    return m_value;
}

void OptionsStringParameter::from_string(const std::string& text)
{
    m_value = text;
}

} // namespace kq::base_game

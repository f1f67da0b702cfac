/*
 * A string-valued options parameter; its text form and its stored value are the same string, so
 * any text is accepted, empty included.
 */
#pragma once

#include <string>

#include "kq/base_game/BaseOptionsParameter.h"

namespace kq::base_game {

class OptionsStringParameter : public BaseOptionsParameter
{
    KQ_TYPE_ID_DECLARE()

public:
    OptionsStringParameter(const std::string& name, std::string value);

    std::string to_string() const override;
    void from_string(const std::string& text) override;

    std::string m_value;
};

} // namespace kq::base_game

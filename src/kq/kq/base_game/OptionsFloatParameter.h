/*
 * Declares a named float option stored as text in an options file; non-finite or out-of-range text
 * keeps its current value.
 */
#pragma once

#include <string>

#include "kq/base_game/BaseOptionsParameter.h"

namespace kq::base_game {

class OptionsFloatParameter : public BaseOptionsParameter
{
    KQ_TYPE_ID_DECLARE()

public:
    OptionsFloatParameter(const std::string& name, float value);

    std::string to_string() const override;
    void from_string(const std::string& text) override;

    float m_value;
};

} // namespace kq::base_game

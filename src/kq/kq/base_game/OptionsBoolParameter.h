/*
 * Declares a named option holding a boolean, written to the options file as text and read back
 * from it.
 */
#pragma once

#include <string>

#include "kq/base_game/BaseOptionsParameter.h"

namespace kq::base_game {

class OptionsBoolParameter : public BaseOptionsParameter
{
    KQ_TYPE_ID_DECLARE()

public:
    OptionsBoolParameter(const std::string& name, bool value);

    std::string to_string() const override;
    void from_string(const std::string& text) override;

    bool m_value;
};

} // namespace kq::base_game

#pragma once

#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

// The base of the cutscene screens: a screen of the given size.
class BaseScenarioScreen : public base_game::BaseScreenControl
{
public:
    BaseScenarioScreen(const std::string& name, user_interface::UserInterfaceContext* context, float width,
                       float height);
    ~BaseScenarioScreen() override;
};

} // namespace kq::ho_game

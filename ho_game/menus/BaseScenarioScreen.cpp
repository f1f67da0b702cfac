/*
 * A screen control sized at construction, with the size change reported straight away so that
 * dependants see it.
 */
#include "ho_game/menus/BaseScenarioScreen.h"

namespace kq::ho_game {

BaseScenarioScreen::BaseScenarioScreen(const std::string& name, user_interface::UserInterfaceContext* context,
                                       float width, float height)
    : BaseScreenControl(name, context)
{
    m_width = width;
    m_height = height;
    notify_size_changed();
}

BaseScenarioScreen::~BaseScenarioScreen() = default;

} // namespace kq::ho_game

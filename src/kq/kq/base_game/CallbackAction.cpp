/*
 * Turns a stored function into a game action that calls it on every execute.
 */
#include "kq/base_game/CallbackAction.h"

#include <utility>

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(CallbackAction)

CallbackAction::CallbackAction(std::function<void()> function)
    : m_function(std::move(function))
{
}

void CallbackAction::execute()
{
    m_function();
}

} // namespace kq::base_game

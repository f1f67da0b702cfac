/*
 * A default item is fully transparent (opacity 0) and shown.
 */
#include "kq/base_game/LevelDescItem.h"

namespace kq::base_game {

LevelDescItem::LevelDescItem()
    : m_opacity(0.0f)
    , m_hidden(false)
{
}

} // namespace kq::base_game

/*
 * Pairs each cursor enter with its close. The static makers enter a child by name or by index and
 * wrap the entered node, and the destructor closes it, so the cursor returns to its former depth
 * when the block ends.
 */
#include "kq/base_game/ParameterScope.h"

#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::base_game {

ParameterScope::ParameterScope(ParameterCursor& cursor, std::shared_ptr<Parameter> node)
    : m_cursor(&cursor)
    , m_node(std::move(node))
{
}

ParameterScope ParameterScope::by_name(ParameterCursor& cursor, const std::string& name)
{
    auto node = cursor.enter_child(name);
    return ParameterScope(cursor, std::move(node));
}

ParameterScope ParameterScope::by_index(ParameterCursor& cursor, size_t index)
{
    auto node = cursor.enter_child_at(index);
    return ParameterScope(cursor, std::move(node));
}

ParameterScope::ParameterScope(ParameterScope&& other) noexcept
    : m_cursor(other.m_cursor)
    , m_node(std::move(other.m_node))
{
    // The moved-from scope closes nothing, so returning a scope by value still gives one close per
    // enter.
    other.m_cursor = nullptr;
}

ParameterScope::~ParameterScope()
{
    if (m_cursor) {
        m_cursor->close();
    }
}

std::string ParameterScope::value() const
{
    // A scope from the makers always has a node, because the cursor pushes an empty node for a
    // missing child; a moved-from scope holds none.
    return m_node->m_value;
}

} // namespace kq::base_game

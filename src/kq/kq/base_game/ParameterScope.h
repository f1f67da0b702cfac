/*
 * Declares a scope that can be moved but never copied or assigned. This keeps exactly one live
 * object responsible for closing each entered node, so the cursor is never closed twice or left
 * open.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kq::base_game {

class Parameter;
class ParameterCursor;

// Enters a child of the cursor's current node for the length of a block.
class ParameterScope
{
public:
    static ParameterScope by_name(ParameterCursor& cursor, const std::string& name);
    static ParameterScope by_index(ParameterCursor& cursor, size_t index);

    ParameterScope(ParameterScope&& other) noexcept;
    ParameterScope(const ParameterScope&) = delete;
    ParameterScope& operator=(const ParameterScope&) = delete;
    ParameterScope& operator=(ParameterScope&&) = delete;
    ~ParameterScope();

    std::string value() const;
    const std::shared_ptr<Parameter>& node() const { return m_node; }

private:
    ParameterScope(ParameterCursor& cursor, std::shared_ptr<Parameter> node);

    // Not owned; the cursor must outlive the scope. It is set to null once moved from, and the
    // destructor closes only through a non-null cursor.
    ParameterCursor* m_cursor;
    std::shared_ptr<Parameter> m_node;
};

} // namespace kq::base_game

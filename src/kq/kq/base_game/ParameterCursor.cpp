/*
 * Keeps a stack of nodes from the root down to the current node. The open_ calls append a child
 * and push it, and the add_ calls append a child without pushing. The enter_ calls push an
 * existing child, or a detached empty node when that child is missing, and close pops. The child_
 * reads look only at the current node's children. Each open or enter needs one matching close,
 * which ParameterScope supplies for enters.
 */
#include "kq/base_game/ParameterCursor.h"

#include <cstdlib>

#include "kq/base_game/Parameter.h"

namespace kq::base_game {

ParameterCursor::ParameterCursor(std::shared_ptr<Parameter> root)
{
    // A null root is replaced by a fresh empty node, so the stack is never empty and current()
    // always has a node to return.
    m_stack.push_back(root ? std::move(root) : std::make_shared<Parameter>());
}

ParameterCursor::~ParameterCursor() = default;

void ParameterCursor::open_string_child(const std::string& name, const std::string& value)
{
    append(std::make_shared<Parameter>(name, value), true);
}

void ParameterCursor::open_bool_child(const std::string& name, bool value)
{
    append(std::make_shared<Parameter>(name, value), true);
}

void ParameterCursor::open_float_child(const std::string& name, float value)
{
    append(std::make_shared<Parameter>(name, value), true);
}

void ParameterCursor::open_int_child(const std::string& name, int value)
{
    append(std::make_shared<Parameter>(name, value), true);
}

void ParameterCursor::add_string_child(const std::string& name, const std::string& value)
{
    append(std::make_shared<Parameter>(name, value), false);
}

void ParameterCursor::add_bool_child(const std::string& name, bool value)
{
    append(std::make_shared<Parameter>(name, value), false);
}

void ParameterCursor::add_float_child(const std::string& name, float value)
{
    append(std::make_shared<Parameter>(name, value), false);
}

void ParameterCursor::add_int_child(const std::string& name, int value)
{
    append(std::make_shared<Parameter>(name, value), false);
}

void ParameterCursor::close()
{
    // The root is never popped, so an extra close is ignored and current() still has a node.
    if (m_stack.size() > 1) {
        m_stack.pop_back();
    }
}

std::shared_ptr<Parameter> ParameterCursor::enter_child(const std::string& name)
{
    return push(current()->find_child(name));
}

std::shared_ptr<Parameter> ParameterCursor::enter_child_at(size_t index)
{
    const auto& children = current()->m_parameters;
    // An index past the end pushes a detached empty node, the same as enter_child does for a name
    // that is not there.
    return push(index < children.size() ? children[index] : nullptr);
}

std::string ParameterCursor::child_string(const std::string& name) const
{
    const auto child = current()->find_child(name);
    return child ? child->m_value : std::string();
}

bool ParameterCursor::child_bool(const std::string& name) const
{
    // Only the exact text "true" reads as true; "1", "True" and a missing child all read as false.
    return child_string(name) == "true";
}

float ParameterCursor::child_float(const std::string& name) const
{
    return Parameter::float_from_text(child_string(name));
}

int ParameterCursor::child_int(const std::string& name) const
{
    // atoi reads leading digits only: a missing child or "abc" gives 0, and "12x" gives 12.
    return std::atoi(child_string(name).c_str());
}

std::string ParameterCursor::child_string_at(size_t index) const
{
    const auto& children = current()->m_parameters;
    // A null child slot reads as empty, the same as an index past the end.
    if (index < children.size() && children[index]) {
        return children[index]->m_value;
    }
    return {};
}

void ParameterCursor::append(std::shared_ptr<Parameter> child, bool open)
{
    // The child goes last, so children keep the order they were written in, which is the order
    // enter_child_at and child_string_at index by.
    current()->m_parameters.push_back(child);
    if (open) {
        m_stack.push_back(std::move(child));
    }
}

std::shared_ptr<Parameter> ParameterCursor::push(std::shared_ptr<Parameter> node)
{
    // An absent child is entered as a detached empty node, so reads below it
    // give their empty values and the matching close still balances.
    if (!node) {
        node = std::make_shared<Parameter>();
    }
    m_stack.push_back(node);
    return node;
}

} // namespace kq::base_game

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {

class Parameter;

// Walks a parameter tree: a stack of shared nodes from the root to the node
// being written or read. Readers of saved states may meet older or edited
// profiles, so a missing child reads as "", false or 0 and entering one
// enters an empty node.
class ParameterCursor
{
public:
    explicit ParameterCursor(std::shared_ptr<Parameter> root);
    ~ParameterCursor();

    void open_string_child(const std::string& name, const std::string& value);
    void open_bool_child(const std::string& name, bool value);
    void open_float_child(const std::string& name, float value);
    void open_int_child(const std::string& name, int value);

    void add_string_child(const std::string& name, const std::string& value);
    void add_bool_child(const std::string& name, bool value);
    void add_float_child(const std::string& name, float value);
    void add_int_child(const std::string& name, int value);

    // Ends an open_..._child; the root stays.
    void close();

    std::shared_ptr<Parameter> enter_child(const std::string& name);
    std::shared_ptr<Parameter> enter_child_at(size_t index);

    std::string child_string(const std::string& name) const;
    bool child_bool(const std::string& name) const;
    float child_float(const std::string& name) const;
    int child_int(const std::string& name) const;
    std::string child_string_at(size_t index) const;

    const std::shared_ptr<Parameter>& current() const { return m_stack.back(); }
    size_t depth() const { return m_stack.size(); }

private:
    void append(std::shared_ptr<Parameter> child, bool open);
    std::shared_ptr<Parameter> push(std::shared_ptr<Parameter> node);

    std::vector<std::shared_ptr<Parameter>> m_stack;
};

} // namespace kq::base_game

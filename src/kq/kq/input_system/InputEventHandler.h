#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace kq::input_system {

class InputContext;

// The input contexts by id and the current one, to which every device posts.
class InputEventHandler
{
public:
    // A new context under the id (replacing one with that id); the first
    // context made becomes the current one.
    std::shared_ptr<InputContext> create_context(uint32_t id);

    const std::shared_ptr<InputContext>& current_context() const { return m_current; }
    const std::map<uint32_t, std::shared_ptr<InputContext>>& contexts() const { return m_contexts; }

private:
    std::map<uint32_t, std::shared_ptr<InputContext>> m_contexts;
    std::shared_ptr<InputContext> m_current;
};

} // namespace kq::input_system

/*
 * Setters only store the values the getters return, while minimize, maximize, close, apply_size
 * and apply_position each append their own name to m_calls. Pumping and init always succeed, and
 * activation changes do nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "kq/window/BaseWindow.h"

namespace kq::user_interface::testing {

// A window that only stores its rectangle and logs what the frame's
// controls ask of it.
class FakeWindow : public window::BaseWindow
{
public:
    bool pump_messages() override { return true; }
    bool init() override { return true; }
    void minimize() override { m_calls.push_back("minimize"); }
    void maximize() override { m_calls.push_back("maximize"); }
    void close() override { m_calls.push_back("close"); }
    void apply_size() override { m_calls.push_back("apply_size"); }
    void apply_position() override { m_calls.push_back("apply_position"); }
    void on_activation_changed() override {}

    int x() const override { return m_x; }
    int y() const override { return m_y; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void set_position(int x, int y) override
    {
        m_x = x;
        m_y = y;
    }
    // Stores only and logs nothing, so a test can tell a size change apart from a request to apply
    // it.
    void set_size(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    // Holds names in call order and is never cleared here, so a test clears it before the step it
    // checks.
    std::vector<std::string> m_calls;
};

} // namespace kq::user_interface::testing

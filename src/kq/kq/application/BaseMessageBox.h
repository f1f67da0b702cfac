#pragma once

#include <string>

namespace kq::application {

// A modal notice with an OK button, shown without an owner window.
class BaseMessageBox
{
public:
    virtual ~BaseMessageBox() = default;

    // UTF-8 texts; returns once the user has closed it.
    virtual void show(const std::string& caption, const std::string& text) = 0;
};

} // namespace kq::application

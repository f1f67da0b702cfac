#pragma once

#include <string>

namespace kq::user_interface {

// Asked by an edit control before every change of its text; false vetoes
// the change and the control keeps its old text and positions. Limits on
// the length count UTF-16 units (system_tools::utf16_length).
class EditBoxTextValidator
{
public:
    virtual ~EditBoxTextValidator() = default;

    virtual bool validate(const std::wstring& candidate) = 0;
};

} // namespace kq::user_interface

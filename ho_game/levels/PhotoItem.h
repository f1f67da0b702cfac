#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

// An object pictured on a photo: its overlays lie on the photo's pieces and
// a click on any of them calls the found callback.
class PhotoItem
{
public:
    explicit PhotoItem(const std::string& name);
    virtual ~PhotoItem();

    void add_control(const std::shared_ptr<user_interface::BaseControl>& control);
    void disable_controls();
    // Each overlay plays its animation to the end and takes no more input.
    void dismiss();

    std::string m_name;
    std::vector<std::shared_ptr<user_interface::BaseControl>> m_controls;
    std::function<void()> m_found_callback;
};

} // namespace kq::ho_game

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

// One piece of a cut picture: its picture control, its id (the layout's
// name and the piece's number) and the ids of the pieces it fits against.
class PhotoPiece
{
public:
    PhotoPiece();
    virtual ~PhotoPiece();

    std::shared_ptr<user_interface::BaseControl> m_control;
    std::string m_id;
    std::vector<std::string> m_links;
};

} // namespace kq::ho_game

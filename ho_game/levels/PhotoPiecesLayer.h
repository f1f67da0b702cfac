#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kq/base_game/DraggingControl.h"
#include "kq/mathematics/Vector2.h"

namespace kq::ho_game {

class PhotoPiece;

// Pieces of one picture dragged as one. Each group starts with one piece;
// groups that fit merge, and the picture is whole when one group holds all
// of its pieces. The group keeps the name of the piece layer it was made for.
class PhotoPiecesLayer : public base_game::DraggingControl
{
public:
    PhotoPiecesLayer(const std::string& name, user_interface::UserInterfaceContext* context);
    ~PhotoPiecesLayer() override;

    // The piece's control becomes the last child where it stands; the box grows.
    void add_piece(const std::shared_ptr<PhotoPiece>& piece);
    // Takes the piece out (its control leaves the group); the box stays. Empty when absent.
    std::shared_ptr<PhotoPiece> take_piece(const std::string& id);
    // Whether a piece of this group links to a piece of the other (whole ids).
    bool can_join(const PhotoPiecesLayer& other) const;
    std::shared_ptr<PhotoPiece> find_piece(const std::string& id) const;
    // The centre of the pieces' screen box; (0, 0) without pieces.
    mathematics::Vector2<float> world_centre();

    std::vector<std::shared_ptr<PhotoPiece>> m_pieces;
    // In the group's own space. It only grows, and the maximum starts at 0,
    // not below: a piece left of the origin still reaches to it.
    float m_min_x = 10000.0f;
    float m_min_y = 10000.0f;
    float m_max_x = 0.0f;
    float m_max_y = 0.0f;
};

} // namespace kq::ho_game

/*
 * A draggable group of pieces from one picture. add_piece makes a piece's control a child and
 * widens the group's box in the group's own coordinates. take_piece detaches a piece again.
 * can_join tests this group's links against the other group's ids. world_centre measures the
 * pieces' on-screen box from each control's world matrix.
 */
#include "ho_game/levels/PhotoPiecesLayer.h"

#include <algorithm>

#include "ho_game/levels/PhotoPiece.h"

namespace kq::ho_game {

PhotoPiecesLayer::PhotoPiecesLayer(const std::string& name, user_interface::UserInterfaceContext* context)
    : DraggingControl(name, context)
{
}

PhotoPiecesLayer::~PhotoPiecesLayer()
{
    // The drag handlers are dropped with the group, so nothing they capture is kept alive or
    // called afterwards.
    m_on_drag_begin = nullptr;
    m_on_drag_end = nullptr;
    m_on_drag_move = nullptr;
}

void PhotoPiecesLayer::add_piece(const std::shared_ptr<PhotoPiece>& piece)
{
    // A null piece or a piece without a control is ignored and leaves the box as it was.
    if (!piece || !piece->m_control) {
        return;
    }
    m_pieces.push_back(piece);
    user_interface::BaseControl& control = *piece->m_control;
    add_child(piece->m_control);
    const float x = control.local_transform().e41;
    const float y = control.local_transform().e42;
    m_min_x = std::min(m_min_x, x);
    m_min_y = std::min(m_min_y, y);
    // Example: a first piece at (10, 20) sized 80 by 60 gives a box from (10, 20) to (90, 80).
    m_max_x = std::max(m_max_x, x + control.m_width);
    m_max_y = std::max(m_max_y, y + control.m_height);
}

std::shared_ptr<PhotoPiece> PhotoPiecesLayer::take_piece(const std::string& id)
{
    const auto found = std::find_if(m_pieces.begin(), m_pieces.end(),
                                    [&](const std::shared_ptr<PhotoPiece>& piece) { return piece->m_id == id; });
    if (found == m_pieces.end()) {
        return nullptr;
    }
    const std::shared_ptr<PhotoPiece> piece = *found;
    m_pieces.erase(found);
    // The control is detached only while this group is still its parent. The piece record is
    // returned in either case.
    if (piece->m_control && piece->m_control->parent() == this) {
        piece->m_control->remove_from_parent();
    }
    return piece;
}

bool PhotoPiecesLayer::can_join(const PhotoPiecesLayer& other) const
{
    for (const auto& piece : m_pieces) {
        for (const std::string& link : piece->m_links) {
            // Only this group's links are checked against the other group's pieces, and ids must
            // match exactly.
            if (other.find_piece(link)) {
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<PhotoPiece> PhotoPiecesLayer::find_piece(const std::string& id) const
{
    for (const auto& piece : m_pieces) {
        if (piece->m_id == id) {
            return piece;
        }
    }
    return nullptr;
}

mathematics::Vector2<float> PhotoPiecesLayer::world_centre()
{
    if (m_pieces.empty()) {
        return {0.0f, 0.0f};
    }
    // The seeds are replaced by the first piece's corners, since every later corner is compared
    // against them.
    float min_x = 10000.0f;
    float min_y = 10000.0f;
    float max_x = -10000.0f;
    float max_y = -10000.0f;
    for (const auto& piece : m_pieces) {
        user_interface::BaseControl& control = *piece->m_control;
        const mathematics::Vector2<float> corner = control.anchor_offset();
        const Matrix& world = control.world_transform();
        // Each control's top-left and bottom-right corners, taken from its anchor offset, are
        // mapped through its world matrix, and the extremes are kept.
        const auto top_left = world.transform({corner.x, corner.y, 0.0f, 1.0f});
        const auto bottom_right =
            world.transform({corner.x + control.m_width, corner.y + control.m_height, 0.0f, 1.0f});
        min_x = std::min(min_x, top_left[0]);
        min_y = std::min(min_y, top_left[1]);
        max_x = std::max(max_x, bottom_right[0]);
        max_y = std::max(max_y, bottom_right[1]);
    }
    // Example: pieces spanning x 100..300 and y 50..150 give the centre (200, 100).
    return {(min_x + max_x) / 2.0f, (min_y + max_y) / 2.0f};
}

} // namespace kq::ho_game

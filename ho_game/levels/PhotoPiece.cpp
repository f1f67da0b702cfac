/*
 * Defaulted construction and destruction for the piece record.
 */
#include "ho_game/levels/PhotoPiece.h"

#include "kq/user_interface/BaseControl.h"

namespace kq::ho_game {

PhotoPiece::PhotoPiece() = default;

PhotoPiece::~PhotoPiece() = default;

} // namespace kq::ho_game

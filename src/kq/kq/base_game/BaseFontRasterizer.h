#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/base_game/BaseRasterizerFace.h"

namespace kq::base_game {

// The text library behind font rendering: opens faces by the game's face
// names. Safe to use from several threads; each face is its own.
class BaseFontRasterizer
{
public:
    virtual ~BaseFontRasterizer() = default;

    // Throws the engine exception when no font file can be had for the face.
    virtual std::unique_ptr<BaseRasterizerFace> open(const std::string& face, int32_t size, uint32_t style) = 0;
};

} // namespace kq::base_game

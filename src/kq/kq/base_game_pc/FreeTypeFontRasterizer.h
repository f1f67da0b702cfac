#pragma once

#include "kq/base_game/BaseFontRasterizer.h"

namespace kq::base_game_pc {

// Fonts drawn with FreeType. Styles resolve as the game's fonts always did:
// 2 bold, 4 italic, 6 bold italic, every other request regular.
class FreeTypeFontRasterizer : public base_game::BaseFontRasterizer
{
public:
    std::unique_ptr<base_game::BaseRasterizerFace> open(const std::string& face, int32_t size,
                                                        uint32_t style) override;
};

} // namespace kq::base_game_pc

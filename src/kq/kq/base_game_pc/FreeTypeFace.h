#pragma once

#include <cstdint>

#include "kq/base_game/BaseRasterizerFace.h"
#include "kq/base_game_pc/FontFileTable.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kq::base_game_pc {

// One font file opened with its own FreeType library at a pixel size equal
// to the em size. Lines are measured from the OS/2 win metrics (else the
// horizontal header), a glyph's box is its hinted advance by the line
// height, and its coverage is drawn in normal anti-aliased mode.
class FreeTypeFace : public base_game::BaseRasterizerFace
{
public:
    // Throws the engine exception when the file does not open or the size
    // is not a positive pixel size.
    FreeTypeFace(const FontFile& file, int32_t size);
    ~FreeTypeFace() override;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    base_game::FontMetrics metrics() const override { return m_metrics; }
    base_game::RenderedGlyph render(uint16_t code_unit) override;

private:
    void measure_lines(int32_t size);

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    base_game::FontMetrics m_metrics;
    // The cell height (whole pixels) and the baseline's row below the cell's top.
    float m_cell_height = 0.0f;
    int32_t m_baseline = 0;
};

} // namespace kq::base_game_pc

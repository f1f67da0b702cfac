#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::base_game {
class Animation;
}

namespace kq::data_generator {

struct ToneLayout;

// What the stand-alone mini-games' data is made of: pictures with a title
// (cut to a shape, with a selection mask of the painted pixels), layouts,
// sounds and animations. It remembers the archive entries of the level, so
// the level's segment size counts them.
class MiniGameData
{
public:
    // Whether a pixel of a width x height picture is painted.
    using Shape = std::function<bool(int32_t x, int32_t y, int32_t width, int32_t height)>;

    explicit MiniGameData(DataSet& data);

    // A titled plate "<name>.png"; with a shape, the pixels outside are clear
    // and the mask "<name>.mask" of the painted ones is written too. Returns
    // the mask's name, empty without a shape.
    std::string picture(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& ground,
                        const std::vector<uint8_t>& ink, const std::wstring& title, int32_t size,
                        const Shape& shape = nullptr);
    // A picture painted pixel by pixel ("<name>.png", RGBA) with the mask
    // "<name>.mask" of the pixels not fully clear. Returns the mask's name.
    std::string drawing(const std::string& name, int32_t width, int32_t height,
                        const std::function<void(int32_t x, int32_t y, uint8_t* rgba)>& paint);
    void texture(const std::string& name, const std::string& bytes);
    void layout(const std::string& name, base_game::LevelDesc& layout);
    void sound(const ToneLayout& tone);
    // On disk, beside the other animations; no part of the segment.
    void animation(const std::string& name, base_game::Animation& animation);
    // The segment of that name: the bytes of every archive entry added so far.
    void segment(const std::string& name) const;

    // A layer drawing the whole texture into its rectangle.
    static base_game::LevelDescItem layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                          int32_t width, int32_t height, const std::string& mask = "");

    static bool ellipse(int32_t x, int32_t y, int32_t width, int32_t height);
    // A rectangle with its corners cut off by a quarter of the shorter side.
    static bool rounded(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    DataSet& m_data;
    std::vector<std::string> m_paths;
};

} // namespace kq::data_generator

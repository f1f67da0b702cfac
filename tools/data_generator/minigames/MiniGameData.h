#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Rgb.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::base_game {
class Animation;
}

namespace kq::data_generator {

struct ToneLayout;

// What the stand-alone mini-games' data is made of: pictures with a title
// (cut to a shape, with a selection mask of the painted pixels), layouts,
// sounds and animations. It remembers what it wrote, so the level's segment
// size counts what the level's loading job loads of it.
class MiniGameData
{
public:
    // Whether a pixel of a width x height picture is painted.
    using Shape = std::function<bool(int32_t x, int32_t y, int32_t width, int32_t height)>;

    explicit MiniGameData(DataSet& data);

    // A titled plate "<name>.png"; with a shape, the pixels outside are clear
    // and the mask "<name>.mask" of the painted ones is written too. Returns
    // the mask's name, empty without a shape.
    std::string picture(const std::string& name, int32_t width, int32_t height, const Rgb& ground,
                        const Rgb& ink, const std::wstring& title, int32_t size,
                        const Shape& shape = nullptr);
    // A picture painted pixel by pixel ("<name>.png", RGBA) with the mask
    // "<name>.mask" of the pixels not fully clear. Returns the mask's name.
    std::string drawing(const std::string& name, int32_t width, int32_t height,
                        const std::function<void(int32_t x, int32_t y, uint8_t* rgba)>& paint);
    void texture(const std::string& name, const std::string& bytes);
    void layout(const std::string& name, base_game::LevelDesc& layout);
    // A help page's layout: the help screen loads it, not the level.
    void help_layout(const std::string& name, base_game::LevelDesc& layout);
    void sound(const ToneLayout& tone);
    // On disk, beside the other animations.
    void animation(const std::string& name, base_game::Animation& animation);
    // The segment of that name, sized as the loading job counts the level's
    // build: the layouts, masks and animations added so far, and the shared
    // ones the build loads too (archive entries, or files under "data/").
    // Pictures and sounds count nothing.
    void segment(const std::string& name, const std::vector<std::string>& shared = {}) const;

    // What every level with an items list loads for its rows.
    static std::vector<std::string> items_list_rows(const std::vector<int32_t>& font_sizes);

    // A layer drawing the whole texture into its rectangle.
    static base_game::LevelDescItem layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                          int32_t width, int32_t height, const std::string& mask = "");

    static bool ellipse(int32_t x, int32_t y, int32_t width, int32_t height);
    // A rectangle with its corners cut off by a quarter of the shorter side.
    static bool rounded(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    DataSet& m_data;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_animations;
    // The masks its level layouts use: the level loads those, not every mask written.
    std::set<std::string> m_layout_masks;
};

} // namespace kq::data_generator

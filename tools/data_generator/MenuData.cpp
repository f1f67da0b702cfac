/*
 * Writes the quit-game dialog: text plates drawn from a built-in pixel font, a selection mask
 * shared by the buttons, and the layout that places them. add_menus writes the mask first, then
 * the title plate and item. It adds the three buttons through add_button, each of which writes two
 * plate PNGs and two items. Finally add_layout serialises the dialog into the layout folder.
 * text_plate resolves every character before drawing anything, so an unsupported character fails
 * before any PNG is encoded.
 */
#include "MenuData.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "TextureData.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/SelectionMask.h"

namespace kq::data_generator {

namespace {

// Name of the mask under the texture folder. Every button's " -n" item refers to it, while
// rollover items carry an empty mask name.
const char* const button_mask = "menu_button.mask";

// Buttons, their plates and the shared mask all use this size, so the mask covers the button pixel
// for pixel.
constexpr int32_t button_width = 160;
constexpr int32_t button_height = 48;
constexpr int32_t glyph_width = 5;
constexpr int32_t glyph_height = 7;

using Colour = std::array<uint8_t, 4>;
using Glyph = std::array<const char*, glyph_height>;

// Capitals, the question mark and the blank: enough for the menus' words.
const std::map<char, Glyph>& glyphs()
{
    // Each glyph is 7 strings of 5 characters, one per row; '#' marks an ink pixel and anything
    // else is plate. The table is built once on first use.
    static const std::map<char, Glyph> table = {
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
        {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
        {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
        {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
        {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
    };
    return table;
}

// A plate of one colour with the text centred on it, each glyph pixel a
// square of scale pixels, one glyph pixel between glyphs.
std::string text_plate(int32_t width, int32_t height, const std::string& text, int32_t scale, Colour plate,
                       Colour ink)
{
    // A character missing from the table, lowercase letters included, throws here.
    std::vector<const Glyph*> line;
    for (const char c : text) {
        const auto found = glyphs().find(c);
        if (found == glyphs().end()) {
            throw std::runtime_error(std::string("no menu glyph for ") + c);
        }
        line.push_back(&found->second);
    }
    // With scale 4, each glyph cell is 24 px wide, and the trailing gap after the last glyph is
    // dropped. "YES" is 3 * 24 - 4 = 68 px wide, so left = (160 - 68) / 2 = 46 and top = (48 - 28)
    // / 2 = 10.
    const int32_t advance = (glyph_width + 1) * scale;
    const int32_t text_width = int32_t(line.size()) * advance - scale;
    const int32_t left = (width - text_width) / 2;
    const int32_t top = (height - glyph_height * scale) / 2;
    // This throws when the text is wider or taller than the plate. "QUIT THE GAME?" needs 14 * 24
    // - 4 = 332 of the title's 480 px.
    if (left < 0 || top < 0) {
        throw std::runtime_error("menu text does not fit: " + text);
    }
    return png_file(width, height, 4, [&](int32_t x, int32_t y, uint8_t* p) {
        const Colour* colour = &plate;
        const int32_t gx = x - left;
        // Division truncates toward zero, so rows just above top would still give gy = 0. The
        // separate y >= top test keeps them plate-coloured.
        const int32_t gy = (y - top) / scale;
        if (gx >= 0 && gx < text_width && y >= top && gy < glyph_height) {
            // column 5 of each cell is the gap between glyphs and is rejected by column <
            // glyph_width.
            const int32_t column = (gx % advance) / scale;
            if (column < glyph_width && (*line[size_t(gx / advance)])[size_t(gy)][column] == '#') {
                colour = &ink;
            }
        }
        std::copy(colour->begin(), colour->end(), p);
    });
}

// Unlike LayoutParts' item_of, the texture size and the mask name are given explicitly here.
base_game::LevelDescItem layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                               int32_t width, int32_t height, int32_t texture_width, int32_t texture_height,
                               const std::string& mask)
{
    base_game::LevelDescItem item;
    item.m_name = name;
    item.m_bounds = {{x, y}, {x + width, y + height}};
    item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask, 0);
    return item;
}

// A button "<name> -n" and its rollover "<name> -r" over it, from two textures.
void add_button(DataSet& data, base_game::LevelDesc& layout, const std::string& layout_name, const std::string& name,
                const std::string& label, int32_t x, int32_t y)
{
    // Texture base names join the layout and button names, for example "quit_game_dialog_yes",
    // with "_rollover" added for the second plate. The colours are swapped between button and
    // rollover.
    const std::string texture = layout_name + "_" + name;
    data.add_archive_entry(main_archive, texture_folder + texture + ".png",
                           text_plate(button_width, button_height, label, 4, {70, 60, 40, 255}, {240, 220, 160, 255}));
    data.add_archive_entry(main_archive, texture_folder + texture + "_rollover.png",
                           text_plate(button_width, button_height, label, 4, {200, 170, 90, 255}, {40, 30, 10, 255}));
    layout.m_items.push_back(
        layer(name + " -n", texture + ".png", x, y, button_width, button_height, button_width, button_height, button_mask));
    // The rollover item follows its button and has the same rectangle but no mask.
    layout.m_items.push_back(layer(name + " -r", texture + "_rollover.png", x, y, button_width, button_height,
                                   button_width, button_height, ""));
}

void add_layout(DataSet& data, const std::string& name, base_game::LevelDesc& layout)
{
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, layout_folder + name, out.str());
}

} // namespace

void add_menus(DataSet& data)
{
    // The mask is 160 x 48 with every bit set, so the whole button rectangle is selectable.
    base_game::SelectionMask mask(button_width, button_height, true);
    std::ostringstream mask_bytes;
    mask.save(mask_bytes);
    data.add_archive_entry(main_archive, std::string(texture_folder) + button_mask, mask_bytes.str());

    base_game::LevelDesc dialog;
    dialog.m_original_width = 1024;
    dialog.m_original_height = 768;
    // The title plate is RGBA with plate alpha 240, so the plate is slightly translucent while the
    // ink is opaque.
    data.add_archive_entry(main_archive, std::string(texture_folder) + "quit_game_dialog_title.png",
                           text_plate(480, 120, "QUIT THE GAME?", 4, {30, 30, 60, 240}, {240, 230, 200, 255}));
    dialog.m_items.push_back(layer("title", "quit_game_dialog_title.png", 272, 250, 480, 120, 480, 120, ""));
    // The buttons sit 160 px apart, exactly their width, so they touch. From x 272 to 752 they
    // span the same width as the title above them.
    add_button(data, dialog, "quit_game_dialog", "yes", "YES", 272, 390);
    add_button(data, dialog, "quit_game_dialog", "no", "NO", 432, 390);
    add_button(data, dialog, "quit_game_dialog", "cancel", "CANCEL", 592, 390);
    add_layout(data, "quit_game_dialog", dialog);
}

} // namespace kq::data_generator

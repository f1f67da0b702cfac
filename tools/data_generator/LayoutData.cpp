/*
 * Builds the layouts of the dialogs, the loading screen and a demo scene, together with the flat
 * textures and selection masks they use, as entries of the main archive. layer makes a layout item
 * whose texture is named after the item and whose mask is named by the caller; dialog_layer swaps
 * in a shared texture. Each layout has a base size (320 x 200, or the loading screen's own) and
 * items in the order they are pushed. It is saved under the layout folder, while textures and
 * masks go under the texture folder and are referred to by file name.
 */
#include "LayoutData.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "Rgb.h"
#include "TextureData.h"
#include "flow/LoadingScreenData.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/SelectionMask.h"

namespace kq::data_generator {

namespace {

// A texture of one colour; as many channels as the colour has (3 or 4).
std::string flat_png(int32_t width, int32_t height, const Rgb& colour)
{
    // The channel count is the colour's length, and every pixel receives a copy of the colour.
    return png_file(width, height, uint8_t(colour.size()), [&colour](int32_t, int32_t, uint8_t* p) {
        std::copy(colour.begin(), colour.end(), p);
    });
}

bool in_door_disc(int32_t x, int32_t y)
{
    // A disc of radius 24 around (32, 32): (56, 32) is inside and (57, 32) is not. Both the door
    // texture's alpha and its mask use this test, so they match pixel for pixel.
    const int32_t dx = x - 32;
    const int32_t dy = y - 32;
    return dx * dx + dy * dy <= 24 * 24;
}

base_game::LevelDescItem layer(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t texture_width, int32_t texture_height, const std::string& mask)
{
    base_game::LevelDescItem item;
    item.m_name = name;
    // The item covers (x, y) to (x + width, y + height); the demo door, for example, spans (40,
    // 60) to (104, 124).
    item.m_bounds = {{x, y}, {x + width, y + height}};
    // The whole texture maps onto the item's bounds, so the 64 x 64 demo back stretches over 320 x
    // 200.
    item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", name + ".png", 0);
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask, 0);
    return item;
}

void add_mask(DataSet& data, const std::string& name, base_game::SelectionMask& mask)
{
    std::ostringstream out;
    mask.save(out);
    data.add_archive_entry(main_archive, texture_folder + name, out.str());
}

// A dialog layer over one of the two dialog textures.
base_game::LevelDescItem dialog_layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                      int32_t width, int32_t height, const std::string& mask)
{
    // A dialog texture is exactly the item's size, so it is drawn without stretching.
    base_game::LevelDescItem item = layer(name, x, y, width, height, width, height, mask);
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
    return item;
}

void add_dialog_layout(DataSet& data, const std::string& name, const std::vector<std::string>& buttons)
{
    base_game::LevelDesc layout;
    layout.m_original_width = 320;
    layout.m_original_height = 200;
    // 200 x 120 centred on 320 x 200: (320 - 200) / 2 = 60 and (200 - 120) / 2 = 40.
    layout.m_items.push_back(dialog_layer("frame", "dialog_frame.png", 60, 40, 200, 120, ""));
    int32_t x = 80;
    for (const std::string& button : buttons) {
        layout.m_items.push_back(dialog_layer(button, "dialog_button.png", x, 120, 48, 24, "dialog_button.mask"));
        // Buttons 48 wide with an 8-pixel gap: three buttons start at x 80, 136 and 192.
        x += 56;
    }
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, std::string(layout_folder) + name, out.str());
}

// The dialogs' layouts: "-b" buttons highlight the layer named before the
// blank, "-n" buttons their " -r" twin; the click dialog has no buttons.
void add_dialog_layouts(DataSet& data)
{
    data.add_archive_entry(main_archive, std::string(texture_folder) + "dialog_frame.png",
                           flat_png(200, 120, {30, 30, 50, 230}));
    data.add_archive_entry(main_archive, std::string(texture_folder) + "dialog_button.png",
                           flat_png(48, 24, {180, 160, 90, 255}));
    // Unlike the door mask, no pixel of this mask is set after construction.
    base_game::SelectionMask button_mask(48, 24, true);
    add_mask(data, "dialog_button.mask", button_mask);

    add_dialog_layout(data, "dialog_yes_no_cancel", {"yes", "yes -b", "no", "no -b", "cancel", "cancel -b"});
    add_dialog_layout(data, "dialog_yes_no", {"yes -n", "yes -r", "no -n", "no -r"});
    add_dialog_layout(data, "dialog_ok", {"ok -n", "ok -r"});
    add_dialog_layout(data, "dialog_click", {});
}

// The loading screen's panel and its bar; the animation of the same name
// shows the blocks one after another.
void add_loading_screen_layout(DataSet& data)
{
    namespace ls = loading_screen;
    base_game::LevelDesc layout;
    layout.m_original_width = ls::width;
    layout.m_original_height = ls::height;
    data.add_archive_entry(main_archive, std::string(texture_folder) + "loading_back.png",
                           flat_png(32, 32, {24, 28, 48}));
    layout.m_items.push_back(layer("loading_back", 0, 0, ls::width, ls::height, 32, 32, ""));
    for (int32_t i = 0; i < ls::block_count; ++i) {
        const std::string name = ls::block_name(i);
        // Each block gets its own colour from its index: block 0 is (40, 200, 240) and block 1 is
        // (60, 190, 220).
        data.add_archive_entry(main_archive, texture_folder + name + ".png",
                               flat_png(8, 8, {uint8_t(40 + 20 * i), uint8_t(200 - 10 * i), uint8_t(240 - 20 * i)}));
        layout.m_items.push_back(
            layer(name, ls::block_left(i), ls::block_top, ls::block_width, ls::block_height, 8, 8, ""));
    }
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, std::string(layout_folder) + "loading_screen", out.str());
}

} // namespace

void add_layouts(DataSet& data)
{
    add_dialog_layouts(data);
    add_loading_screen_layout(data);

    data.add_archive_entry(main_archive, std::string(texture_folder) + "demo_back.png",
                           flat_png(64, 64, {40, 60, 90}));
    data.add_archive_entry(main_archive, std::string(texture_folder) + "demo_door.png",
                           png_file(64, 64, 4, [](int32_t x, int32_t y, uint8_t* p) {
                               const bool inside = in_door_disc(x, y);
                               p[0] = 200;
                               p[1] = 120;
                               p[2] = 40;
                               // The colour is fixed and only the alpha follows the disc, so the
                               // corners are transparent.
                               p[3] = inside ? 255 : 0;
                           }));
    data.add_archive_entry(main_archive, std::string(texture_folder) + "demo_lamp.png",
                           flat_png(32, 32, {255, 240, 160, 255}));
    data.add_archive_entry(main_archive, std::string(texture_folder) + "demo_note.png",
                           flat_png(32, 16, {250, 250, 250}));

    base_game::SelectionMask door_mask(64, 64, false);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // The mask starts from false and is set from the same disc test as the texture's
            // alpha.
            door_mask.set(x, y, in_door_disc(x, y));
        }
    }
    add_mask(data, "demo_door.mask", door_mask);
    base_game::SelectionMask lamp_mask(32, 32, true);
    add_mask(data, "demo_lamp.mask", lamp_mask);

    base_game::LevelDesc layout;
    layout.m_original_width = 320;
    layout.m_original_height = 200;
    layout.m_items.push_back(layer("demo_back", 0, 0, 320, 200, 64, 64, ""));
    layout.m_items.push_back(layer("demo_door", 40, 60, 64, 64, 64, 64, "demo_door.mask"));
    base_game::LevelDescItem lamp = layer("demo_lamp", 200, 40, 32, 32, 32, 32, "demo_lamp.mask");
    // Half of the full 255 opacity.
    lamp.m_opacity = 127.5f;
    layout.m_items.push_back(lamp);
    base_game::LevelDescItem note = layer("demo_note", 260, 150, 32, 16, 32, 16, "");
    // Hidden from the start, unlike the other demo items.
    note.m_hidden = true;
    layout.m_items.push_back(note);
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, std::string(layout_folder) + "demo_layout", out.str());
}

} // namespace kq::data_generator

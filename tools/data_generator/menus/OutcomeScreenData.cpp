/*
 * Builds the three outcome dialogs, the free-play result dialog and the pause screen. It renders
 * each picture into a PNG texture, writes it to the main archive, and writes a 1024 x 768 layout
 * whose layers show those textures at a 1:1 scale. A Picture names a layer, its texture and its
 * bounds, and outcome_layer turns each one into a layout item. add_dialog draws a dialog's own
 * title and message, then joins them with the frame and the "go on" line. The frame and "go on"
 * textures are written once in add_outcome_screens and shared by every dialog.
 */
#include "menus/OutcomeScreenData.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

const Rgb outcome_ink = {40, 28, 16};
// The alpha of 0 makes the title textures transparent outside their letters.
const Rgb outcome_clear_ground = {40, 28, 16, 0};

// The pointers are not owned, so the strings behind them must outlive the call that writes the
// layout.
struct Picture
{
    const char* m_layer;
    const char* m_texture;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
};

base_game::LevelDescItem outcome_layer(const Picture& picture)
{
    base_game::LevelDescItem item;
    item.m_name = picture.m_layer;
    // The texture rectangle starts at the origin and has the layer's size, so each texel maps to
    // one design pixel.
    item.m_bounds = {{picture.m_x, picture.m_y}, {picture.m_x + picture.m_width, picture.m_y + picture.m_height}};
    item.m_texture_bounds = {{0, 0}, {picture.m_width, picture.m_height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", picture.m_texture, 0);
    // The mask resource is left unnamed, so no outcome layer has a mask.
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
    return item;
}

void add_texture(DataSet& data, const std::string& name, const std::string& png)
{
    data.add_archive_entry(main_archive, texture_folder + name, png);
}

void add_outcome_layout(DataSet& data, const std::string& name, const std::vector<Picture>& pictures)
{
    base_game::LevelDesc layout;
    layout.m_original_width = 1024;
    layout.m_original_height = 768;
    for (const Picture& picture : pictures) {
        layout.m_items.push_back(outcome_layer(picture));
    }
    std::ostringstream out;
    // The layout is serialised into a string and then stored under the layout folder.
    layout.save(out);
    data.add_archive_entry(main_archive, layout_folder + name, out.str());
}

const Picture frame = {"frame", "outcome_frame.png", 262, 214, 500, 300};

// A dialog of the frame, its title, a line saying what happened and one
// saying that a click goes on (the dialogs close on a click anywhere), then
// its own layers.
void add_dialog(DataSet& data, const std::string& name, const std::wstring& title, const std::wstring& message,
                int32_t message_y, std::vector<Picture> own = {})
{
    const std::string title_texture = name + "_title.png";
    const std::string message_texture = name + "_message.png";
    add_texture(data, title_texture, title_png(460, 60, outcome_clear_ground, outcome_ink, title, 30));
    add_texture(data, message_texture, title_png(460, 32, outcome_clear_ground, outcome_ink, message, 20));
    // The c_str pointers stay valid because the two local strings live until add_outcome_layout
    // below returns.
    std::vector<Picture> pictures = {frame,
                                     {"title", title_texture.c_str(), 282, 234, 460, 60},
                                     {"message", message_texture.c_str(), 282, message_y, 460, 32},
                                     {"go_on", "outcome_go_on.png", 282, 466, 460, 32}};
    // The caller's extra layers go after the four standard ones in the layout.
    pictures.insert(pictures.end(), own.begin(), own.end());
    add_outcome_layout(data, name, pictures);
}

} // namespace

void add_outcome_screens(DataSet& data)
{
    // A flat three-channel picture with the frame's size, so the frame has no alpha.
    add_texture(data, frame.m_texture, png_file(frame.m_width, frame.m_height, 3, [](int32_t, int32_t, uint8_t* p) {
                    p[0] = 232;
                    p[1] = 220;
                    p[2] = 190;
                }));
    add_texture(data, "outcome_go_on.png",
                title_png(460, 32, outcome_clear_ground, outcome_ink, L"Click anywhere to go on.", 18));
    // The message spans y 350 to 382. That places it between the title's bottom at 294 and the "go
    // on" line at 466.
    add_dialog(data, "level_complete_dialog", L"Level complete", L"You finished this level.", 350);
    add_dialog(data, "chapter_complete_dialog", L"Chapter complete", L"All its levels are done.", 350);
    add_dialog(data, "time_is_up", L"Time is up", L"The chapter starts over.", 350);

    add_texture(data, "freeplay_time_text.png",
                title_png(280, 45, outcome_clear_ground, outcome_ink, L"Your time:", 20));
    add_texture(data, "freeplay_record_text.png",
                title_png(280, 45, outcome_clear_ground, outcome_ink, L"New record:", 20));
    add_texture(data, "freeplay_record1.png", title_png(160, 40, {214, 170, 60}, outcome_ink, L"Record!", 20));
    // Here the message is raised to y 296 to 328, which frees the space from y 330 for the time
    // rows and the record badge.
    add_dialog(data, "freeplay_info", L"Free play", L"The level is done.", 296,
               {{"time_text", "freeplay_time_text.png", 300, 330, 280, 45},
                {"record_text", "freeplay_record_text.png", 300, 342, 280, 45},
                {"record1", "freeplay_record1.png", 432, 420, 160, 40}});

    // A single opaque picture covers the whole design area.
    add_texture(data, "pause.png", title_png(1024, 768, {36, 44, 60}, {200, 206, 220}, L"Pause", 48));
    add_outcome_layout(data, "pause", {{"pause", "pause.png", 0, 0, 1024, 768}});
}

} // namespace kq::data_generator

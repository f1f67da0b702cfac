/*
 * Writes two title textures and a level description that places them on a 1024 x 768 design area.
 * It also records chapter segment sizes from layouts already stored in the main archive. Each
 * layout item names its layer, its rectangle on the design area, the whole texture as its source
 * and an empty selection mask. add_chapter_segment_sizes reads existing archive entries, so it
 * must run after those layouts are added.
 */
#include "flow/ChapterScriptData.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "TitlePicture.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

const Rgb button_ground = {214, 170, 60};
const Rgb ink = {40, 28, 16};

struct Picture
{
    std::string m_layer;
    std::string m_texture;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
};

void stand_in_add_texture(DataSet& data, const std::string& name, const std::string& png)
{
    data.add_archive_entry(main_archive, texture_folder + name, png);
}

void add_script_layout(DataSet& data, const std::string& name, const std::vector<Picture>& pictures)
{
    base_game::LevelDesc layout;
    // Picture coordinates are given in this 1024 x 768 space.
    layout.m_original_width = 1024;
    layout.m_original_height = 768;
    for (const Picture& picture : pictures) {
        base_game::LevelDescItem item;
        item.m_name = picture.m_layer;
        // Corner pairs: "done -n" at (412, 620), 200 x 70, gives (412, 620)-(612, 690). Its x of
        // 412 is (1024 - 200) / 2, so it is centred.
        item.m_bounds = {{picture.m_x, picture.m_y},
                         {picture.m_x + picture.m_width, picture.m_y + picture.m_height}};
        // The source rectangle spans m_width by m_height from the origin, so each texture must be
        // at least that size; the titles here are made at exactly those sizes.
        item.m_texture_bounds = {{0, 0}, {picture.m_width, picture.m_height}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", picture.m_texture, 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        layout.m_items.push_back(item);
    }
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, layout_folder + name, out.str());
}

} // namespace

void add_chapter_stand_ins(DataSet& data)
{
    stand_in_add_texture(data, "stand_in_level_back.png",
                title_png(1024, 768, {70, 96, 62}, {226, 232, 210}, L"Stand-in level", 30));
    stand_in_add_texture(data, "stand_in_done.png", title_png(200, 70, button_ground, ink, L"Done", 30));
    add_script_layout(data, "stand_in_level",
               {{"background", "stand_in_level_back.png", 0, 0, 1024, 768},
                {"done -n", "stand_in_done.png", 412, 620, 200, 70}});
}

void add_chapter_segment_sizes(DataSet& data)
{
    for (const char* chapter : {"chapter_0", "chapter_1", "chapter_2", "chapter_3", "chapter_4", "universal_chapter"}) {
        // Reads the size of each chapter's layout entry, which must already be in the main
        // archive.
        add_segment_size(data, chapter, data.archive_bytes(main_archive, std::string(layout_folder) + chapter));
    }
}

} // namespace kq::data_generator

/*
 * Builds the journal's single layout "journal": a leather book with a parchment leaf, a heading
 * and a map button, then for each story entry a tab button, a ribbon, a titled page and a note,
 * every entry layer hidden. add_journal collects each layer with its hidden flag in draw-list
 * order and hands the list to write_layout, which turns it into a level description and stores it
 * in the main archive.
 */
#include "menus/JournalData.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "TitlePicture.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

// One journal entry: the key names its layers and page texture, the title labels both its tab and
// its page, and the note is the page's text.
struct Entry
{
    const char* m_key;
    const wchar_t* m_title;
    const wchar_t* m_note;
};

const Entry entries[] = {
    {"merel", L"Merel", L"Tova Merel, keeper of the Quorin Vault"},
    {"talbrook", L"Talbrook", L"Talbrook, the Vault's old caretaker"},
    {"ferrandi", L"Ferrandi", L"Ferrandi signed the note at the terminal"},
    {"grail", L"Grail", L"A drawing of the grail, with a date below it"},
    {"quorins", L"Quorins", L"The Quorin family's map of five lands"},
    {"halvardo", L"Halvardo", L"Halvardo, painter of the southern coast"},
    {"colombia", L"Colombia", L"A river camp deep in Colombia"},
    {"england", L"England", L"A letter posted in England"},
    {"tessaline", L"Tessaline", L"Tessaline keeps rooms in London"},
    {"pelmarin", L"Pelmarin", L"Pelmarin writes from under the old oak"},
    {"roslin", L"Roslin", L"Roslin's seal on the castle chest"},
    {"hospitaller", L"Hospitaller", L"The Hospitallers' harbour in the rain"},
};

const Rgb leather = {92, 52, 30};
const Rgb page_parchment = {238, 224, 188};
const Rgb page_ink = {52, 36, 20};

constexpr int32_t leaf_x = 60;
constexpr int32_t leaf_y = 70;
constexpr int32_t leaf_width = 780;
constexpr int32_t leaf_height = 600;
constexpr int32_t ribbon_x = 840;
constexpr int32_t ribbon_width = 20;
constexpr int32_t tab_x = 860;
constexpr int32_t tab_y = 70;
constexpr int32_t tab_width = 140;
constexpr int32_t tab_height = 44;
// Tabs are 44 high on a 50 step, leaving 6 pixels between them; the twelfth (row 11) sits at 70 +
// 550 = 620 and ends at 664.
constexpr int32_t tab_step = 50;

// A layout layer with the hidden flag it is written with.
struct Layer
{
    LayoutLayer m_layer;
    bool m_hidden;
};

// Writes the layout item by item so that each item keeps its own hidden flag; items follow the
// order of the list.
void write_layout(DataSet& data, const std::vector<Layer>& layers)
{
    base_game::LevelDesc layout;
    layout.m_original_width = 1024;
    layout.m_original_height = 768;
    for (const Layer& entry : layers) {
        const LayoutLayer& layer = entry.m_layer;
        base_game::LevelDescItem item;
        item.m_name = layer.m_name;
        // Bounds are two corners: a layer at (60, 70) sized 780 x 600 spans (60, 70) to (840,
        // 670).
        item.m_bounds = {{layer.m_x, layer.m_y}, {layer.m_x + layer.m_width, layer.m_y + layer.m_height}};
        // A texture size of zero or less falls back to the layer's size, so only layers that give
        // one, like a small picture stretched over a larger area, differ from their bounds.
        const int32_t texture_width = layer.m_texture_width > 0 ? layer.m_texture_width : layer.m_width;
        const int32_t texture_height = layer.m_texture_height > 0 ? layer.m_texture_height : layer.m_height;
        item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
        item.m_opacity = 255.0f;
        item.m_hidden = entry.m_hidden;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", layer.m_texture, 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        layout.m_items.push_back(item);
    }
    std::ostringstream out;
    layout.save(out);
    // The saved description is stored whole as one archive entry.
    data.add_archive_entry(main_archive, "en_rd/level_descs/journal", out.str());
}

} // namespace

void add_journal(DataSet& data)
{
    std::vector<Layer> layers;
    layers.push_back({plain_layer(data, "journal", "book", 0, 0, 1024, 768, leather), false});
    layers.push_back({text_layer(data, "journal", "heading", L"Journal of Tova Merel", leaf_x, 16, leaf_width, 44,
                                 leather, page_parchment, 28),
                      false});
    // The blank leaf stays visible; each entry's page has the same place and size and covers it
    // when shown.
    layers.push_back({plain_layer(data, "journal", "blank_page", leaf_x, leaf_y, leaf_width, leaf_height,
                                  page_parchment),
                      false});
    LayoutLayers map_button;
    add_text_button(data, map_button, "journal", "map_menu", L"Map", leaf_x, 700, 180, 48);
    // The map button's layers are the only button layers left visible.
    for (const LayoutLayer& layer : map_button) {
        layers.push_back({layer, false});
    }

    int32_t row = 0;
    for (const Entry& entry : entries) {
        const std::string key = entry.m_key;
        // Row r puts the tab at y = 70 + 50 r; the ribbon uses the same y and height, so the two
        // line up.
        const int32_t y = tab_y + row * tab_step;
        LayoutLayers tab;
        add_text_button(data, tab, "journal", key, entry.m_title, tab_x, y, tab_width, tab_height);
        for (const LayoutLayer& layer : tab) {
            layers.push_back({layer, true});
        }
        layers.push_back(
            {plain_layer(data, "journal", key + "_ribbon", ribbon_x, y, ribbon_width, tab_height, {150, 40, 36}), true});
        // Only the layer's name changes, to "K -t"; the texture it was made with stays as it is.
        layers.back().m_layer.m_name = key + " -t";
        // The page is named by the bare key and drawn from its own title picture, covering the
        // blank leaf exactly.
        LayoutLayer page = {key, "journal_page_" + key + ".png", leaf_x, leaf_y, leaf_width, leaf_height};
        add_layout_texture(data, page.m_texture,
                           title_png(leaf_width, leaf_height, page_parchment, page_ink, entry.m_title, 56));
        layers.push_back({page, true});
        // The note sits 380 below the leaf's top, 100 to 800 across, under the page's title, and
        // is renamed "K -c" the same way as the ribbon.
        layers.push_back({text_layer(data, "journal", key + "_note", entry.m_note, leaf_x + 40, leaf_y + 380,
                                     leaf_width - 80, 50, page_parchment, page_ink, 24),
                          true});
        layers.back().m_layer.m_name = key + " -c";
        ++row;
    }
    write_layout(data, layers);
}

} // namespace kq::data_generator

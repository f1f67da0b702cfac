/*
 * Checks photo_layout_faults against a table of small photo layouts and compares the returned
 * fault list exactly, order included. Each layout is built by layout_of from named layers that
 * differ only in x and width. Each case expects either no fault or a single one. The layout name
 * "photo" and the factor 1.25 are passed unchanged to every case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescItem.h"
#include "minigames/PhotosLevelData.h"

namespace {

using Names = std::vector<std::string>;

// One layer of a test layout, placed along the horizontal axis only.
struct Layer
{
    std::string name;
    int32_t x;
    int32_t width;
};

// Builds a LevelDesc of the given width and a fixed height of 200, with one item per layer. Every
// item spans y 0 to 100, so cases can differ only in names, x positions and widths.
kq::base_game::LevelDesc layout_of(int32_t width, const std::vector<Layer>& layers)
{
    kq::base_game::LevelDesc layout;
    layout.m_original_width = width;
    layout.m_original_height = 200;
    for (const Layer& layer : layers) {
        kq::base_game::LevelDescItem item;
        item.m_name = layer.name;
        // Bounds are min and max corners: a layer at x 200 with width 200 reaches x 400.
        item.m_bounds = {{layer.x, 0}, {layer.x + layer.width, 100}};
        layout.m_items.push_back(item);
    }
    return layout;
}

// What the check refuses in a photo or paper layout, each fault named once.
// A narrow piece at the left edge of a wide picture gets a box reaching to
// the picture's middle, the width the scatter spaces it by.
TEST(PhotoLayoutCheck, FindsTheLayoutsALevelCouldNotPutTogether)
{
    // The two wide cases change only the picture width, 1400 against 1366, so the middle that the
    // left piece's box reaches moves from 700 to 683. The first case is refused and the second
    // passes.
    const struct
    {
        const char* what;
        int32_t width;
        std::vector<Layer> layers;
        Names faults;
    } cases[] = {
        {"sound", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"cup1 -2", 220, 40}, {"back $", 0, 400}},
         {}},
        {"an id twice", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"piece-2 -1", 200, 200}},
         {"piece-2 -1: the id is taken"}},
        {"an object on no piece", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"cup1 -3", 20, 40}},
         {"cup1 -3: on no piece"}},
        {"an object without its piece", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"cup1", 20, 40}},
         {"cup1: on no piece"}},
        {"two pictures", 400, {{"piece-1", 0, 200}, {"piece-2", 200, 200}},
         {"photo: the links leave the picture in parts"}},
        {"links meeting in one piece", 400, {{"piece-1 -2", 0, 100}, {"piece-2", 100, 100}, {"piece-3 -2", 200, 200}},
         {}},
        {"a narrow piece far left", 1400,
         {{"piece-1 -2", 0, 100}, {"piece-2 -1 -3", 100, 600}, {"piece-3 -2", 700, 600}},
         {"piece-1 -2: too wide for the table"}},
        {"the widest that fits", 1366,
         {{"piece-1 -2", 0, 100}, {"piece-2 -1 -3", 100, 583}, {"piece-3 -2", 683, 600}},
         {}},
        {"an object with '-'", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"walkie-talkie1 -1", 20, 40}},
         {"walkie-talkie1 -1: an object name holds '-' or 'piece'"}},
        {"an object with 'piece'", 400, {{"piece-1 -2", 0, 200}, {"piece-2 -1", 200, 200}, {"teapiece1 -1", 20, 40}},
         {"teapiece1 -1: an object name holds '-' or 'piece'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name "photo" passed here reappears as the prefix of the whole-picture fault in the
        // "two pictures" case.
        EXPECT_EQ(kq::data_generator::photo_layout_faults("photo", layout_of(c.width, c.layers), 1.25f), c.faults);
    }
}

} // namespace

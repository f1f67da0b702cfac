#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PhotosSupport.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/CRandom.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "support/Picture.h"

using kq::test_support::PhotosGame;
using kq::test_support::Picture;

namespace {

using Items = std::map<std::string, kq::base_game::LevelDescItem>;

void add_items(Items& items, const std::string& layout_name)
{
    const auto layout = kq::base_game::get_level_desc(layout_name);
    ASSERT_TRUE(layout) << layout_name;
    for (const auto& item : layout->m_items) {
        items.emplace(item.m_name, item);
    }
}

// A texel lit by a grey diffuse colour of 0 to 255: each channel times
// diffuse / 255, rounded to the nearest step.
uint32_t lit(uint32_t texel, uint32_t diffuse)
{
    uint32_t out = texel & 0xFF000000u;
    for (uint32_t shift = 0; shift <= 16; shift += 8) {
        const uint32_t channel = (texel >> shift) & 0xFFu;
        out |= ((channel * diffuse * 2 + 255) / 510) << shift;
    }
    return out;
}

// What a group shows: every visible layer under it, in drawing order, its
// texture drawn 1:1 where the layer stands on the screen and lit by the
// group's diffuse colour. Opaque texels are expected as they are; a texel
// the device blends is taken from the frame (its rounding is the device's
// business, not the layout's).
void paint_tree(Picture& expected, const Picture& frame, kq::user_interface::BaseControl& control,
                const Items& items, uint32_t diffuse)
{
    if (!control.m_visible) {
        return;
    }
    if (dynamic_cast<kq::base_game::MaskedControl*>(&control) != nullptr) {
        const auto found = items.find(control.m_name);
        ASSERT_NE(found, items.end()) << control.m_name;
        const Picture texture = kq::test_support::texture_picture(found->second.m_texture_resource.m_name);
        ASSERT_EQ(texture.m_width, uint32_t(control.m_width)) << control.m_name;
        ASSERT_EQ(texture.m_height, uint32_t(control.m_height)) << control.m_name;
        const auto corner = control.anchor_offset();
        const auto at = control.world_transform().transform({corner.x, corner.y, 0.0f, 1.0f});
        const int32_t left = int32_t(at[0]);
        const int32_t top = int32_t(at[1]);
        for (uint32_t j = 0; j < texture.m_height; ++j) {
            for (uint32_t i = 0; i < texture.m_width; ++i) {
                const int32_t x = left + int32_t(i);
                const int32_t y = top + int32_t(j);
                if (x < 0 || y < 0 || uint32_t(x) >= expected.m_width || uint32_t(y) >= expected.m_height) {
                    continue;
                }
                const size_t index = size_t(y) * expected.m_width + size_t(x);
                const uint32_t alpha = texture.at(i, j) >> 24;
                if (alpha == 0xFF) {
                    expected.m_pixels[index] = lit(texture.at(i, j), diffuse);
                } else if (alpha != 0) {
                    expected.m_pixels[index] = frame.m_pixels[index];
                }
            }
        }
    }
    for (const auto& child : control.children()) {
        paint_tree(expected, frame, *child, items, diffuse);
    }
}

// Right of the level's panel, which covers the table's left edge.
constexpr uint32_t view_left = 230;

Picture opaque(Picture picture)
{
    for (uint32_t& pixel : picture.m_pixels) {
        pixel |= 0xFF000000u;
    }
    return picture;
}

// Where a piece's picture stands on the screen.
struct Place
{
    const char* id;
    int32_t x;
    int32_t y;
};

// The level built from its slot's class with seed 11 and pushed: each piece
// at its pinned place, and the view right of the panel showing the bare
// table with every piece's picture drawn over it 1:1 where it lies.
void expect_table(const char* class_name, const char* level_name, uint32_t diffuse, const std::vector<Place>& places)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    // No help prompt over the table.
    game.m_screen->m_is_freeplay_mode = true;
    auto level =
        kq::ho_game::LevelRegistry::create(class_name, game.m_screen->context(), level_name, game.m_screen);
    ASSERT_TRUE(level);
    kq::csrand(11);
    level->build_scene(nullptr);
    kq::ho_game::PhotoTable* table = nullptr;
    if (const auto photos = std::dynamic_pointer_cast<kq::ho_game::BasePhotosLevelScreen>(level)) {
        table = photos->m_table.get();
    } else if (const auto puzzle = std::dynamic_pointer_cast<kq::ho_game::BasePuzzleLevelScreen>(level)) {
        table = puzzle->m_table.get();
    }
    ASSERT_NE(table, nullptr);
    game.push(level);
    game.m_game.run_for(0.5);

    std::map<std::string, std::pair<int32_t, int32_t>> scattered;
    for (const auto& entry : table->m_groups) {
        for (const auto& group : entry.second) {
            for (const auto& piece : group->m_pieces) {
                kq::user_interface::BaseControl& control = *piece->m_control;
                const auto corner = control.anchor_offset();
                const auto at = control.world_transform().transform({corner.x, corner.y, 0.0f, 1.0f});
                scattered[piece->m_id] = {int32_t(at[0]), int32_t(at[1])};
            }
        }
    }
    std::map<std::string, std::pair<int32_t, int32_t>> pinned;
    for (const Place& place : places) {
        pinned[place.id] = {place.x, place.y};
    }
    EXPECT_EQ(scattered, pinned);

    const auto show_groups = [&](bool visible) {
        for (auto& entry : table->m_groups) {
            for (const auto& group : entry.second) {
                group->m_visible = visible;
            }
        }
        game.m_game.step();
    };
    show_groups(false);
    const Picture bare = game.m_game.capture_frame();
    show_groups(true);
    const Picture frame = game.m_game.capture_frame();
    ASSERT_EQ(frame.m_width, 1024u);

    // Every picture names its pieces alike: each group reads its own layout's layers.
    std::map<std::string, Items> items;
    for (const auto& entry : table->m_groups) {
        add_items(items[entry.first], entry.first);
    }
    Picture expected = bare;
    for (const auto& child : table->m_plane->children()) {
        if (const auto group = std::dynamic_pointer_cast<kq::ho_game::PhotoPiecesLayer>(child)) {
            paint_tree(expected, frame, *group, items[table->layout_of(*group)], diffuse);
        }
    }
    const auto view = [](const Picture& picture) {
        return opaque(kq::test_support::crop(picture, view_left, 0, 1024 - view_left, 768));
    };
    kq::test_support::expect_same_picture(view(frame), view(expected), level_name);
}

} // namespace

// The first photos level's table right after the scatter: the leather, and
// every piece with the objects on it where the rows put them.
TEST(PhotosGoldenFrames, TheFirstPhotosTableAfterItsScatter)
{
    // Twelve pieces at 0.6, each spaced by a box that reaches to its layout's
    // wide middle: short rows, going down the table.
    // Loose photo pieces lie dimmed to 0.85.
    expect_table("PhotosLevelScreen", "level_7", 217,
                 {{"pl_photo_01", 644, 359}, {"pl_photo_02", 341, 256}, {"pl_photo_03", 287, 86},
                  {"pl_photo_04", 240, 395}, {"pl_photo_11", 543, 256}, {"pl_photo_12", 442, 359},
                  {"pl_photo_13", 597, 86}, {"pl_photo_14", 651, 498}, {"pl_photo_21", 341, 462},
                  {"pl_photo_22", 752, 153}, {"pl_photo_23", 442, 189}, {"pl_photo_24", 240, 189}});
}

// The ticket's torn pieces on the leather right after the scatter.
TEST(PhotosGoldenFrames, TheTicketAfterItsScatter)
{
    // Rows of two at 1.25, each centred, going down the table.
    expect_table("TicketPuzzleLevelScreen", "level_puzzle", 255,
                 {{"ticket_pieces1", 309, 475}, {"ticket_pieces2", 309, 262}, {"ticket_pieces3", 309, 93},
                  {"ticket_pieces4", 597, 518}, {"ticket_pieces5", 597, 93}, {"ticket_pieces6", 597, 306}});
}

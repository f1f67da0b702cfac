/*
 * Checks the naming rules the photo level reads from layer names. It covers which layers are
 * decorations or pieces, and how a piece layer's numbers become its id and its linked ids by being
 * appended to the layout name. It also covers how an overlay layer splits into an item name and a
 * piece id, and how a listed name loses its trailing digits and a "-s" series suffix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ho_game/levels/PhotoNames.h"

using namespace kq::ho_game;

TEST(PhotoNames, PiecesAndOverlaysFollowTheLayerNames)
{
    // Ids are this name plus the layer's number, so "piece-7" gives "pl_photo_07" and its "-12"
    // link gives "pl_photo_012"; a bare "piece" appends the word itself.
    const std::string layout = "pl_photo_0";
    const struct {
        const char* layer;
        bool decoration;
        bool piece;
        const char* id;
        std::vector<std::string> links;
    } pieces[] = {
        {"piece-7 -3 -12", false, true, "pl_photo_07", {"pl_photo_03", "pl_photo_012"}},
        {"piece-4", false, true, "pl_photo_04", {}},
        {"piece", false, true, "pl_photo_0piece", {}},
        {"piece- -3", false, true, "", {"pl_photo_03"}},
        {"piece-5 -", false, true, "pl_photo_05", {}},
        {"piece$-1", true, false, "", {}},
        {"@piece-1", true, false, "", {}},
    };
    for (const auto& c : pieces) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(is_decoration_layer(c.layer), c.decoration);
        EXPECT_EQ(is_piece_layer(c.layer), c.piece);
        // Ids and links mean something only for piece layers, so decorations skip those checks.
        if (c.piece) {
            EXPECT_EQ(piece_id(layout, c.layer), c.id);
            EXPECT_EQ(piece_links(layout, c.layer), c.links);
        }
    }

    // The text before " -N" is the item and N picks the piece; with no number, or a lone "-",
    // there is no piece, and words after the number are dropped.
    const struct {
        const char* layer;
        const char* item;
        const char* piece;
    } overlays[] = {
        {"cup2 -7", "cup2", "pl_photo_07"},
        {"lamp", "lamp", ""},
        {"old lamp -12 x", "old lamp", "pl_photo_012"},
        {"cup -", "cup", ""},
    };
    for (const auto& c : overlays) {
        SCOPED_TRACE(c.layer);
        EXPECT_FALSE(is_piece_layer(c.layer));
        EXPECT_EQ(overlay_item_name(c.layer), c.item);
        EXPECT_EQ(overlay_piece_id(layout, c.layer), c.piece);
    }
}

TEST(PhotoNames, ListedNamesDropTheSeriesAndTrailingDigits)
{
    // Each case pairs a name with its listed form; a name of digits only, or an empty one, lists
    // as empty.
    const struct {
        const char* name;
        const char* listed;
    } cases[] = {
        {"cup12", "cup"}, {"cup 2", "cup"}, {"lamp-s3", "lamp"}, {"42", ""},
        {"a-sb-s", "a-sb"}, {"old lamp", "old lamp"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list_item_name(c.name), c.listed) << c.name;
    }
}

/*
 * Checks that item_name cuts a layer name at the first " -" marker, then strips trailing blanks
 * and digits: "cup2 -shadow -t" gives "cup", while "x-shadow", with no blank before the dash, is
 * kept whole.
 */
#include <gtest/gtest.h>

#include "ho_game/levels/ItemName.h"

using kq::ho_game::item_name;

TEST(ItemName, CutsAtTheFirstMarkerThenDropsTrailingBlanksAndDigits)
{
    const struct {
        const char* layer;
        const char* item;
    } cases[] = {
        {"cup", "cup"},
        {"key 12", "key"},
        {"key -t", "key"},
        {"cup2 -x", "cup"},
        {"cup2 -shadow -t", "cup"},
        {"a1 b2", "a1 b"},
        {"12 ", ""},
        {"", ""},
        {"x-shadow", "x-shadow"},
        {"telephone 1", "telephone"},
        {"walkie-talkie 2", "walkie-talkie"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(item_name(c.layer), c.item) << c.layer;
}

/*
 * Tests the photo table: building a level cuts each photo into draggable groups of pieces with
 * their object overlays, dropping a group joins it to close linked groups, pressing a group raises
 * it and may count as a wrong click, and the scatter lays the groups out in rows. Each test starts
 * a PhotosGame harness, builds a ProbePhotosLevel from prepared layouts, then checks the table's
 * groups, controls and the sounds the harness recorded. The helpers below turn groups into strings
 * and read control positions, so each expectation is a single string or number comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PhotoLayouts.h"
#include "PhotosSupport.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MaskedControl.h"

using namespace kq::test_support;
using kq::ho_game::PhotoPiece;
using kq::ho_game::PhotoPiecesLayer;
using kq::user_interface::BaseControl;

namespace {

// Joins the group names in vector order with ", ", so one string checks both which groups exist
// and their order; an empty vector gives "".
std::string names(const std::vector<std::shared_ptr<PhotoPiecesLayer>>& groups)
{
    std::string text;
    for (const auto& group : groups) {
        // The separator goes before every name except the first, which is found by the text still
        // being empty.
        text += (text.empty() ? "" : ", ") + group->m_name;
    }
    return text;
}

// Lists the group's piece ids in m_pieces order, separated by spaces; after a join this shows the
// order in which pieces were taken.
std::string ids(const PhotoPiecesLayer& group)
{
    std::string text;
    for (const auto& piece : group.m_pieces) {
        text += (text.empty() ? "" : " ") + piece->m_id;
    }
    return text;
}

// Reads the e41 entry of the local transform, which the tests compare with values set through
// set_position.
float x_of(const BaseControl& control)
{
    return control.local_transform().e41;
}

float y_of(const BaseControl& control)
{
    return control.local_transform().e42;
}

// Builds a PhotoPiece that belongs to no level, with its own control named after the id, so
// PhotoPiecesLayer bounds and can_join can be tested directly.
std::shared_ptr<PhotoPiece> piece_at(kq::user_interface::UserInterfaceContext* context, const std::string& id,
                                     std::vector<std::string> links, float x, float y, float width, float height)
{
    auto piece = std::make_shared<PhotoPiece>();
    piece->m_control = std::make_shared<BaseControl>(id, context);
    piece->m_control->set_position(x, y);
    piece->m_control->set_size(width, height);
    piece->m_id = id;
    piece->m_links = std::move(links);
    return piece;
}

} // namespace

TEST(PhotoTable, APhotoIsCutIntoGroupsWithItsObjectsOnThePieces)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePhotosLevel>();
    // A 1400 x 900 table holding both prepared photos; each photo starts with every piece in a
    // group of its own.
    level->build(1400, 900, two_photos());

    // pl_photo_0 gives three groups and pl_photo_1 gives two, listed in layout order.
    EXPECT_EQ(names(level->groups("pl_photo_0")), "piece-1 -2, piece-2 -1 -3, piece-3 -2");
    EXPECT_EQ(names(level->groups("pl_photo_1")), "piece-1 -2, piece-2 -1");
    const auto middle = level->group("pl_photo_0", "piece-2 -1 -3");
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(middle->m_pass_through);
    EXPECT_EQ(middle->m_anchor_flags, 0x12);
    EXPECT_EQ(middle->m_width, 300.0f);
    EXPECT_EQ(middle->m_height, 200.0f);
    EXPECT_EQ(middle->parent(), level->m_table->m_plane.get());
    ASSERT_EQ(middle->m_pieces.size(), 1u);
    const PhotoPiece& piece = *middle->m_pieces.front();
    // The piece id is the photo name followed by the piece number: "pl_photo_0" + "2" gives
    // "pl_photo_02", and the "-1 -3" in the layer name become links to pl_photo_01 and
    // pl_photo_03.
    EXPECT_EQ(piece.m_id, "pl_photo_02");
    EXPECT_EQ(piece.m_links, (std::vector<std::string>{"pl_photo_01", "pl_photo_03"}));
    // Its layout place less half the layout's size.
    EXPECT_EQ(x_of(*piece.m_control), 0.0f);
    EXPECT_EQ(y_of(*piece.m_control), -100.0f);
    // The group holds its own animation, which stays stopped until the photo is whole, as the drop
    // test checks.
    ASSERT_NE(middle->m_animation, nullptr);
    EXPECT_EQ(middle->m_animation->m_channels, 20);
    EXPECT_FALSE(middle->m_animation->m_is_playing);

    const auto cup = level->item("pl_photo_0", "cup1");
    const auto lamp = level->item("pl_photo_0", "lamp");
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(level->m_photo_items.at("pl_photo_0").front(), cup);
    // The lamp overlay is split into two controls; the first, "lamp -3", is a child of piece 3's
    // control, so it moves with that piece.
    ASSERT_EQ(lamp->m_controls.size(), 2u);
    const auto& on_third = lamp->m_controls.front();
    EXPECT_EQ(on_third->m_name, "lamp -3");
    EXPECT_EQ(on_third->parent(), level->group("pl_photo_0", "piece-3 -2")->m_pieces.front()->m_control.get());
    // Its layout place less the piece's.
    EXPECT_EQ(x_of(*on_third), 50.0f);
    EXPECT_EQ(y_of(*on_third), 20.0f);
    // Overlays ignore clicks while their photo is still in pieces.
    EXPECT_FALSE(on_third->m_enabled);
    EXPECT_FALSE(cup->m_controls.front()->m_enabled);

    // Decoration, a piece without a number or with a taken one, an overlay
    // on a missing piece: pictures on the table.
    for (const char* name : {"frame$", "piece-", "piece-1 again", "ghost -9"}) {
        // Each of these layers must be a direct child of the table plane, not of any group, and
        // must be disabled.
        const auto found = std::find_if(level->m_table->m_plane->children().begin(),
                                        level->m_table->m_plane->children().end(),
                                        [&](const BaseControl::ControlPtr& child) { return child->m_name == name; });
        ASSERT_NE(found, level->m_table->m_plane->children().end()) << name;
        EXPECT_FALSE((*found)->m_enabled) << name;
    }
    // "ghost -9" names a piece that does not exist, so it stays a picture and no item is made for
    // it.
    EXPECT_EQ(level->item("pl_photo_0", "ghost"), nullptr);
    // Piece ids are looked up only inside the named photo: the same id under the other photo, or
    // under an unknown photo, gives null.
    EXPECT_EQ(level->find_layer_of_piece("pl_photo_0", "pl_photo_03"), level->group("pl_photo_0", "piece-3 -2"));
    EXPECT_EQ(level->find_layer_of_piece("pl_photo_1", "pl_photo_03"), nullptr);
    EXPECT_EQ(level->find_layer_of_piece("nowhere", "pl_photo_01"), nullptr);
    // The view over the table: x 195, the screen less 211 wide.
    ASSERT_NE(level->m_table->m_panning_control, nullptr);
    EXPECT_EQ(x_of(*level->m_table->m_panning_control), 195.0f);
    EXPECT_EQ(level->m_table->m_panning_control->m_width, 1024.0f - 211.0f);
    EXPECT_EQ(level->m_table->m_panning_control->m_height, 768.0f);
    // The panning control is the level's last child, and the table plane is the level plane's last
    // child.
    EXPECT_EQ(level->children().back(), level->m_table->m_panning_control);
    EXPECT_EQ(level->m_level_plane->children().back(), level->m_table->m_plane);
    // The generated help over the list's top two rows; the hint off until the photos are whole.
    ASSERT_NE(level->m_help_panel, nullptr);
    EXPECT_FALSE(level->m_help_panel->children().empty());
    EXPECT_EQ(level->m_items_container->m_top_rows, 2);
    EXPECT_FALSE(level->m_is_hint_enabled);
    // The shared "photo_piece" animation must have a "control" track and markers ordered 0 < 1 <
    // default_end.
    const auto animation = kq::base_game::get_layered_animation("photo_piece");
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->find_track("control"), nullptr);
    EXPECT_LT(animation->marker_time("0"), animation->marker_time("1"));
    EXPECT_LT(animation->marker_time("1"), animation->marker_time("default_end"));
    EXPECT_NE(kq::base_game::find_sound_2d("paper_piece_0.ogg"), nullptr);

    // The box grows from a maximum of 0; ids match whole.
    PhotoPiecesLayer left("left", level->context());
    // Worked bounds: min comes from the position (-300, 50); max_x would be -300 + 150 = -150, but
    // the box starts with a maximum of 0, so max_x stays 0, while max_y = 50 + 100 = 150.
    left.add_piece(piece_at(level->context(), "pl_photo_01", {"pl_photo_03"}, -300, 50, 150, 100));
    EXPECT_EQ(left.m_min_x, -300.0f);
    EXPECT_EQ(left.m_min_y, 50.0f);
    EXPECT_EQ(left.m_max_x, 0.0f);
    EXPECT_EQ(left.m_max_y, 150.0f);
    PhotoPiecesLayer other("other", level->context());
    // The link "pl_photo_0" does not match the id "pl_photo_01", and "pl_photo_012" does not match
    // the link "pl_photo_01", so neither group can join the other.
    other.add_piece(piece_at(level->context(), "pl_photo_012", {"pl_photo_0"}, 0, 0, 10, 10));
    EXPECT_FALSE(left.can_join(other));
    EXPECT_FALSE(other.can_join(left));
    PhotoPiecesLayer third("third", level->context());
    third.add_piece(piece_at(level->context(), "pl_photo_03", {}, 0, 0, 10, 10));
    // can_join follows only the caller's links: left links to pl_photo_03, but third has no links,
    // so the check fails the other way round.
    EXPECT_TRUE(left.can_join(third));
    EXPECT_FALSE(third.can_join(left));
}

TEST(PhotoTable, ADropJoinsFittingGroupsCloserThanTwentyUnits)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    // The cases bracket a distance limit of 20: 14² + 14² = 392 < 400 joins, while 15² + 14² = 421
    // > 400 does not, and neither does exactly 20 on one axis.
    const struct {
        float dx;
        float dy;
        bool joins;
    } cases[] = {
        {19, 0, true}, {0, -19, true}, {14, 14, true}, {20, 0, false}, {0, 20, false}, {15, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        // Each case gets a fresh level, so a join in one case cannot affect the next.
        auto level = game.make_level<ProbePhotosLevel>();
        level->build(1400, 900, {{"pl_photo_1", second_photo()}});
        auto groups = level->groups("pl_photo_1");
        groups[0]->set_position(400, 300);
        groups[1]->set_position(400 + c.dx, 300 + c.dy);
        // Clears the sounds recorded so far, so only the drop's own sounds are compared.
        game.take_sounds();
        level->on_piece_drag_end(*groups[1]);
        EXPECT_EQ(level->groups("pl_photo_1").size(), c.joins ? 1u : 2u);
        EXPECT_EQ(game.take_sounds(), c.joins ? std::vector<std::string>{"paper_piece_0.ogg"}
                                              : std::vector<std::string>{});
        if (c.joins) {
            // Each piece keeps its place relative to the group that took it.
            EXPECT_EQ(ids(*groups[1]), "pl_photo_12 pl_photo_11");
            // The absorbed group is detached from the table and emptied, though the test's pointer
            // keeps it alive.
            EXPECT_EQ(groups[0]->parent(), nullptr);
            EXPECT_TRUE(groups[0]->m_pieces.empty());
            EXPECT_EQ(x_of(*groups[1]->m_pieces[1]->m_control), -150.0f);
        }
    }

    // One drop joins both neighbours; a group that fits nothing stays.
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, two_photos());
    const auto first = level->group("pl_photo_0", "piece-1 -2");
    const auto middle = level->group("pl_photo_0", "piece-2 -1 -3");
    const auto last = level->group("pl_photo_0", "piece-3 -2");
    // All three groups of pl_photo_0 end up within about 7 units of the middle group, and a
    // pl_photo_1 group is put at the very same place.
    first->set_position(500, 400);
    last->set_position(510, 390);
    middle->set_position(505, 395);
    level->group("pl_photo_1", "piece-1 -2")->set_position(505, 395);
    level->on_piece_drag_end(*middle);
    // A single drop of the middle group takes both neighbours, and the pl_photo_1 group lying on
    // it stays apart because none of its pieces fit.
    EXPECT_EQ(names(level->groups("pl_photo_0")), "piece-2 -1 -3");
    EXPECT_EQ(ids(*middle), "pl_photo_02 pl_photo_01 pl_photo_03");
    EXPECT_EQ(level->groups("pl_photo_1").size(), 2u);
    // The photo is whole: it plays to "0" and its objects take clicks; the other's do not.
    EXPECT_TRUE(middle->m_animation->m_is_playing);
    EXPECT_TRUE(level->item("pl_photo_0", "cup1")->m_controls.front()->m_enabled);
    EXPECT_FALSE(level->item("pl_photo_1", "cup2")->m_controls.front()->m_enabled);
    // After the join, the items list reports no rows.
    EXPECT_TRUE(level->rows().empty());
    EXPECT_FALSE(level->m_is_hint_enabled);
}

TEST(PhotoTable, PressesOnGroupsSoundAndCountAsWrongClicks)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePhotosLevel>();
    level->build(1400, 900, {{"pl_photo_1", second_photo()}});
    // Pushing makes the level the active screen, so the harness's presses reach it.
    game.push(level);
    const auto under = level->group("pl_photo_1", "piece-1 -2");
    const auto top = level->group("pl_photo_1", "piece-2 -1");
    // The group added last lies on top, as the plane's last child.
    ASSERT_EQ(level->m_table->m_plane->children().back(), top);
    int32_t x = 0;
    int32_t y = 0;

    // From under another group: the sound, on top, and no wrong click.
    screen_centre(*under->m_pieces.front()->m_control, x, y);
    game.press_at(x, y);
    EXPECT_EQ(game.take_sounds(), std::vector<std::string>{"paper_piece_0.ogg"});
    // The press raises the pressed group to the top, even though another group lay over it.
    EXPECT_EQ(level->m_table->m_plane->children().back(), under);
    game.release();
    game.m_game.step();
    // Releasing and stepping a frame plays nothing more.
    EXPECT_TRUE(game.take_sounds().empty());

    // The counter climbs by one a wrong click and falls by a half a second,
    // so the second, a few frames later, is still tone 0.
    const struct {
        int32_t moved;
        float volume;
        std::vector<std::string> heard;
    } cases[] = {
        {0, 1.0f, {"error_0.ogg"}},
        {15, 1.0f, {"error_0.ogg"}},
        {16, 1.0f, {}},
        {15, 0.0f, {"error_1.ogg@0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        kq::base_game::effects_volume() = c.volume;
        screen_centre(*under->m_pieces.front()->m_control, x, y);
        const float start = x_of(*under);
        game.press_at(x, y);
        game.move_to(x + c.moved, y);
        // The group follows the pointer exactly, even when the move is too short to count as a
        // drag.
        EXPECT_EQ(x_of(*under), start + float(c.moved));
        game.release();
        game.m_game.step();
        EXPECT_EQ(game.take_sounds(), c.heard);
        // Groups of the same photo lie far apart here, so no press or drag joins them.
        EXPECT_EQ(level->groups("pl_photo_1").size(), 2u);
    }
    // The effects volume is a global setting, so it is reset for the code that runs afterwards.
    kq::base_game::effects_volume() = 1.0f;

    // A press on the bare table moves nothing and is no wrong click.
    const float table_x = x_of(*level->m_table->m_plane);
    // The point (250, 700) lies on bare table, not on any group.
    game.press_at(250, 700);
    game.move_to(300, 700);
    game.release();
    game.m_game.step();
    EXPECT_EQ(x_of(*level->m_table->m_plane), table_x);
    EXPECT_TRUE(game.take_sounds().empty());
}

TEST(PhotoTable, TheScatterLaysGroupsInOverlappingRows)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    // Pieces 300 x 100, each a photo of its own.
    const auto strip = [](int32_t width) { return make_layout(width, 100, {{"piece-1", 0, 0, width, 100}}); };
    // Gives each photo's first piece position relative to the table plane; a multiset, because the
    // groups are visited in map order and two positions may be equal.
    const auto places = [](ProbePhotosLevel& level) {
        std::multiset<std::pair<float, float>> found;
        const auto& plane = level.m_table->m_plane->world_transform();
        for (const auto& entry : level.m_table->m_groups) {
            const auto& piece = entry.second.front()->m_pieces.front()->m_control->world_transform();
            found.emplace(piece.e41 - plane.e41, piece.e42 - plane.e42);
        }
        return found;
    };

    auto level = game.make_level<ProbePhotosLevel>();
    // A fixed seed makes the scatter repeat, which the second build below checks.
    kq::csrand(3);
    level->build(1000, 900, {{"a", strip(300)}, {"b", strip(300)}, {"c", strip(300)}, {"d", strip(300)}});
    // Three fit the first row (x 120, 370, 620; a fourth would reach 1170 >
    // 950), which starts at 210; the fourth is alone in the second.
    EXPECT_EQ(places(*level), (std::multiset<std::pair<float, float>>{{210, 50}, {460, 50}, {710, 50}, {460, 100}}));

    auto again = game.make_level<ProbePhotosLevel>();
    // The same seed and the same photos give the same group positions, key by key.
    kq::csrand(3);
    again->build(1000, 900, {{"a", strip(300)}, {"b", strip(300)}, {"c", strip(300)}, {"d", strip(300)}});
    for (const auto& entry : level->m_table->m_groups) {
        EXPECT_EQ(x_of(*entry.second.front()), x_of(*again->m_table->m_groups.at(entry.first).front()));
        EXPECT_EQ(y_of(*entry.second.front()), y_of(*again->m_table->m_groups.at(entry.first).front()));
    }

    // Wider than the table less 170: still placed, in a row of its own.
    auto wide = game.make_level<ProbePhotosLevel>();
    kq::csrand(5);
    wide->build(1000, 900, {{"a", strip(300)}, {"huge", strip(900)}, {"c", strip(300)}});
    const auto found = places(*wide);
    EXPECT_EQ(found.size(), 3u);
    // The check takes the huge strip at x 160 in either row, but requires exactly one of those two
    // places.
    EXPECT_EQ(found.count({160, 50}) + found.count({160, 100}), 1u);
}

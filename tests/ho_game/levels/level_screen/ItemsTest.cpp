#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LevelScreenSupport.h"
#include "ho_game/levels/HOItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/Picture.h"

using kq::ho_game::BaseItem;
using kq::ho_game::HOItem;
using kq::ho_game::ItemsContainer;
using kq::ho_game::SimpleItem;
using kq::test_support::LevelGame;

namespace {

std::shared_ptr<SimpleItem> simple_item(LevelGame& game, const std::string& name, int32_t count)
{
    auto item = std::make_shared<SimpleItem>(name, game.m_screen->context());
    item->m_remaining_count = count;
    item->update_text();
    return item;
}

// The font the row's text control took, against a probe set to the size.
bool uses_courier(const kq::user_interface::TrueTypeTextControl& text, int32_t size)
{
    kq::user_interface::TrueTypeTextControl probe(text.context(), "probe", "courier", size, 2);
    return probe.font && probe.font == text.font;
}

std::vector<std::string> names_of(const ItemsContainer& list)
{
    std::vector<std::string> names;
    for (const auto& item : list.m_items) {
        names.push_back(item->m_name);
    }
    return names;
}

// Relative luminance of an sRGB colour (channels 0 ... 1).
double luminance(double r, double g, double b)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

TEST(LevelItems, RowsShowTheirCountInTheDictionaryFormAndFitTheirFont)
{
    LevelGame game;
    ASSERT_TRUE(game.start());

    EXPECT_EQ(simple_item(game, "demo_lamp", 1)->m_text->text, L"lamp");
    EXPECT_EQ(simple_item(game, "demo_lamp", 3)->m_text->text, L"3 lamps");

    // A key without an entry shows itself, so its length is the text's.
    const struct {
        size_t length;
        int32_t simple;
        int32_t ho;
    } sizes[] = {{14, 18, 18}, {15, 18, 16}, {17, 18, 16}, {18, 16, 16}, {20, 16, 16}, {21, 15, 15}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.length);
        const std::string name(s.length, 'x');
        const auto simple = simple_item(game, name, 1);
        EXPECT_EQ(simple->m_text->text.size(), s.length);
        EXPECT_TRUE(uses_courier(*simple->m_text, s.simple));
        HOItem ho(game.m_screen->context(), 600, 400, name, "", 220, 0);
        ho.m_remaining_count = 1;
        ho.update_text();
        EXPECT_TRUE(uses_courier(*ho.m_text, s.ho));
    }
}

TEST(LevelItems, AFindChangesTheRowAndTheLastTakesItAwayForTheFirstQueuedRow)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    ItemsContainer& list = *level->m_items_container;
    std::vector<std::shared_ptr<SimpleItem>> rows;
    for (int i = 0; i < 9; ++i) {
        rows.push_back(simple_item(game, "row" + std::to_string(i), i == 0 ? 2 : 1));
        list.add_item(rows.back());
    }
    EXPECT_FALSE(rows[8]->m_is_appearing);
    EXPECT_FLOAT_EQ(rows[8]->local_transform().e42, 384.0f);
    game.m_game.run_for(1.0);

    // One of two: after half a second the row plays its change, then shows
    // the new count and turns back.
    list.on_item_found(nullptr, rows[0]);
    EXPECT_EQ(rows[0]->m_remaining_count, 1);
    EXPECT_EQ(rows[0]->m_text->text, L"2 row0");
    game.m_game.run_for(0.4);
    EXPECT_FLOAT_EQ(rows[0]->m_animation->m_time, 0.5f);
    game.m_game.run_for(0.4);
    EXPECT_GT(rows[0]->m_animation->m_time, 0.5f);
    game.m_game.run_for(0.4);
    EXPECT_EQ(rows[0]->m_text->text, L"row0");
    EXPECT_TRUE(rows[0]->m_animation->m_is_reversed);
    game.m_game.run_for(1.0);
    EXPECT_FALSE(rows[0]->m_animation->m_is_playing);
    EXPECT_EQ(list.m_items.size(), 9u);

    // The last one: the row leaves once its disappearing part has played,
    // and the queued ninth comes in as the eighth.
    list.on_item_found(nullptr, rows[3]);
    game.m_game.run_for(0.9);
    EXPECT_EQ(list.m_items.size(), 9u);
    game.m_game.run_for(0.4);
    EXPECT_EQ(list.m_items.size(), 8u);
    EXPECT_EQ(list.find_item("row3"), nullptr);
    EXPECT_EQ(rows[3]->parent(), nullptr);
    EXPECT_TRUE(rows[8]->m_is_appearing);
    EXPECT_EQ(list.find_visible_item("row8"), rows[8]);
    game.m_game.step();
    EXPECT_FLOAT_EQ(rows[8]->local_transform().e42, 7 * 48.0f);
    EXPECT_FLOAT_EQ(rows[4]->local_transform().e42, 3 * 48.0f);

    // A report for a row with nothing left changes nothing.
    auto done = simple_item(game, "spent", 0);
    list.add_item(done);
    list.on_item_found(nullptr, done);
    EXPECT_EQ(done->m_remaining_count, 0);
    EXPECT_FALSE(done->m_animation->m_is_playing && done->m_animation->m_start_delay > 0.0f);
}

TEST(LevelItems, AnHOItemShadesItsTextByWhereItsLayersStandInTheView)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    auto* context = game.m_screen->context();
    // The view: (100, 100) 400 x 300. A layer's place counts its parent's offset.
    auto scene = std::make_shared<kq::user_interface::BaseControl>("scene", context);
    scene->set_position(50, 50);
    const struct {
        const char* name;
        float x;
        float y;
        bool playing_backwards;
        float stop;
    } cases[] = {
        {"inside", 100, 100, false, -1.0f},
        {"half", 420, 100, false, 0.5f},
        {"outside", 600, 500, true, -1.0f},
    };
    // The darkest part of the level menu's panel, which the list stands on.
    const kq::test_support::Picture panel = kq::test_support::texture_picture("level_menu_panel.png");
    ASSERT_GT(panel.m_width, 0u);
    double panel_luminance = 1.0;
    for (const uint32_t texel : panel.m_pixels) {
        panel_luminance = std::min(panel_luminance, luminance(((texel >> 16) & 0xFF) / 255.0,
                                                              ((texel >> 8) & 0xFF) / 255.0, (texel & 0xFF) / 255.0));
    }
    std::vector<kq::user_interface::BaseControl::Color> shades;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<kq::user_interface::BaseControl>(c.name, context);
        layer->set_size(60, 40);
        layer->set_position(c.x, c.y);
        scene->add_child(layer);
        HOItem item(context, 400, 300, c.name, "", 100, 100);
        item.add_layer(layer);
        EXPECT_EQ(layer->m_hit_margin, 0);
        item.m_is_appearing = true;
        item.appear();
        EXPECT_EQ(layer->m_hit_margin, 5);
        item.update(0.1f);
        const auto& visibility = *item.m_visibility->m_animation;
        EXPECT_TRUE(visibility.m_is_playing);
        EXPECT_EQ(visibility.m_is_reversed, c.playing_backwards);
        EXPECT_FLOAT_EQ(visibility.m_stop_time, c.stop);

        // At rest in its state, the row reads on the panel as text should.
        for (int frame = 0; frame < 30; ++frame) {
            item.update_tree(0.1f);
        }
        const auto& shade = item.m_text->world_color();
        EXPECT_EQ(shade.a, 1.0f);
        EXPECT_GE(contrast(luminance(shade.r, shade.g, shade.b), panel_luminance), 4.5);
        shades.push_back(shade);
    }
    // And the three states stay apart.
    for (size_t i = 0; i < shades.size(); ++i) {
        for (size_t j = i + 1; j < shades.size(); ++j) {
            const float apart = std::max({std::fabs(shades[i].r - shades[j].r), std::fabs(shades[i].g - shades[j].g),
                                          std::fabs(shades[i].b - shades[j].b)});
            EXPECT_GE(apart, 0.25f) << cases[i].name << " and " << cases[j].name;
        }
    }
    // A layer added while the row is appearing gets its margin at once.
    HOItem late(context, 400, 300, "late", "tool", 100, 100);
    ASSERT_NE(late.m_tool, nullptr);
    late.m_is_appearing = true;
    auto layer = std::make_shared<kq::user_interface::BaseControl>("late", context);
    late.add_layer(layer);
    EXPECT_EQ(layer->m_hit_margin, 5);
}

TEST(LevelItems, TheListShowsItsFirstRowsBelowTheHelpAndCountsEveryRow)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    auto* context = game.m_screen->context();
    const auto& menu = *level->m_level_menu;
    auto captions = [&] { return LevelGame::visible(*level, {"object_total", "objects_total"}); };
    // Before the level counts anything the menu shows no count: no caption, no number.
    EXPECT_EQ(captions(), std::vector<std::string>{});
    EXPECT_EQ(level->m_items_container->m_count_label->text, L"");

    const struct {
        int32_t top_rows;
        float first_y;
        size_t shown;
    } layouts[] = {{8, 384.0f, 0}, {2, 96.0f, 6}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.top_rows);
        ItemsContainer list(level->m_level_menu, context);
        list.m_top_rows = l.top_rows;
        for (int i = 0; i < 8; ++i) {
            list.add_item(simple_item(game, "row" + std::to_string(i), 2));
        }
        EXPECT_FLOAT_EQ(list.m_items[0]->local_transform().e42, l.first_y);
        size_t appearing = 0;
        for (const auto& item : list.m_items) {
            appearing += item->m_is_appearing ? 1 : 0;
        }
        EXPECT_EQ(appearing, l.shown);
        EXPECT_EQ(list.m_count_label->text, L"16");
        EXPECT_EQ(list.find_visible_item("row0") != nullptr, l.shown > 0);
        EXPECT_NE(list.find_item("row7"), nullptr);
        EXPECT_EQ(list.find_visible_item("row7"), nullptr);
    }

    ItemsContainer& list = *level->m_items_container;
    // The caption follows the total once counted, a total of 0 included.
    EXPECT_EQ(list.m_count_label->parent(), menu.find("items_count").get());
    list.update_count_label();
    EXPECT_EQ(list.m_count_label->text, L"0");
    EXPECT_EQ(captions(), std::vector<std::string>{"object_total"});
    auto first = simple_item(game, "demo_lamp", 1);
    list.add_item(first);
    EXPECT_EQ(list.m_count_label->text, L"1");
    EXPECT_EQ(captions(), std::vector<std::string>{"object_total"});
    list.add_item(simple_item(game, "demo_door", 1));
    EXPECT_EQ(list.m_count_label->text, L"2");
    EXPECT_EQ(captions(), std::vector<std::string>{"objects_total"});

    // The same row twice is refused and the list stays as it was; another
    // variant of the name is a row of its own.
    try {
        list.add_item(simple_item(game, "demo_lamp", 1));
        ADD_FAILURE() << "a duplicate row was accepted";
    } catch (const kq::Exception& e) {
        EXPECT_NE(e.message().format().find("UNRECHABLE POINT REACHED AT ItemsContainer(54) : try to add the same items"),
                  std::string::npos)
            << e.message().format();
    }
    EXPECT_EQ(names_of(list), (std::vector<std::string>{"demo_lamp", "demo_door"}));
    auto variant = std::make_shared<HOItem>(context, 400, 300, "demo_lamp", "other", 0, 0);
    list.add_item(variant);
    EXPECT_EQ(list.m_items.size(), 3u);
    EXPECT_FALSE(list.all_found());
    list.clear();
    EXPECT_TRUE(list.m_items.empty());
    EXPECT_TRUE(list.all_found());
}

// A tool row's gears stand clear of its text, drawn: every gears pixel lies
// left of the row's first inked column, with a gap, whatever the text's length.
TEST(LevelItems, AToolsGearsStandClearOfItsRowsFirstLetter)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push_level(0);
    ItemsContainer& list = *level->m_items_container;
    const std::vector<std::string> names = {"switcher", "weight", "w", "pressure gauge"};
    for (const std::string& name : names) {
        auto row = std::make_shared<HOItem>(game.m_screen->context(), 400, 300, name, "tool", 0, 0);
        ASSERT_NE(row->m_tool, nullptr);
        // As the scenes list a row: added first, then counted and its text refreshed.
        list.add_item(row);
        row->m_remaining_count = 1;
        row->update_text();
    }
    game.m_game.run_for(1.0);
    const kq::test_support::Picture frame = game.m_game.capture_frame();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // The list stands at (5, 150); rows are 48 high, clipped at 200 wide. The
        // gears are a bluish grey; the panel and every text shade lean warm or grey.
        const uint32_t top = 150 + 48 * uint32_t(i);
        int32_t gears_right = -1;
        int32_t text_left = 1024;
        for (uint32_t y = top + 8; y < top + 40; ++y) {
            for (uint32_t x = 5; x < 205; ++x) {
                const uint32_t pixel = frame.at(x, y);
                const uint32_t r = (pixel >> 16) & 0xFFu;
                const uint32_t g = (pixel >> 8) & 0xFFu;
                const uint32_t b = pixel & 0xFFu;
                if (b >= r + 6 && g + 2 >= r && r + 2 >= g) {
                    gears_right = std::max(gears_right, int32_t(x));
                } else if (r + g + b < 300u) {
                    text_left = std::min(text_left, int32_t(x));
                }
            }
        }
        ASSERT_GE(gears_right, 0) << "no gears drawn";
        ASSERT_LT(text_left, 1024) << "no text drawn";
        EXPECT_GE(text_left - gears_right, 3);
    }
}

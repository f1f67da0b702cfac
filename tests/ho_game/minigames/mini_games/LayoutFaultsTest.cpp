/*
 * Feeds levels a damaged layout through a resource edit on the harness. `edit_layout` intercepts
 * loaded resources and returns an edited copy of the layout with the given name. `renamed` builds
 * an edit that renames matching items. `build_failure` builds a level with no saved state and
 * flattens any engine exception into one string, so that the tests can search it for the layout's
 * name and the missing layer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "kq/Exception.h"
#include "kq/base_game/LevelDesc.h"

using kq::base_game::LevelDesc;
using kq::test_support::GameHarness;
using kq::test_support::MiniGameGame;

namespace {

// The layout of that name as the edit leaves it.
GameHarness::ResourceEdit edit_layout(const std::string& name, const std::function<void(LevelDesc&)>& edit)
{
    // Anything that is not the named layout, or not a `LevelDesc`, is passed back as loaded.
    return {"rt_level_desc", [name, edit](const kq::resource_manager::ResourceID& id,
                                          std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
                const auto layout = std::dynamic_pointer_cast<LevelDesc>(loaded);
                if (id.m_name != name || !layout) {
                    return loaded;
                }
                // The edit works on a copy, leaving the loaded object as it was.
                auto edited = std::make_shared<LevelDesc>(*layout);
                edit(*edited);
                return std::shared_ptr<kq::resource_manager::BaseResource>(edited);
            }};
}

std::function<void(LevelDesc&)> renamed(const std::string& from, const std::string& to)
{
    return [from, to](LevelDesc& layout) {
        // Every item with that name is renamed; with no match the layout stays the same.
        for (auto& item : layout.m_items) {
            if (item.m_name == from) {
                item.m_name = to;
            }
        }
    };
}

// The text of the engine exception the build raises; empty when none.
template <class Screen>
std::string build_failure(MiniGameGame& game)
{
    const auto level = std::make_shared<Screen>(game.m_screen->context(), "level_mini", game.m_screen);
    try {
        // A null state builds the level as a new one, with nothing restored.
        level->build_scene(nullptr);
    } catch (const kq::Exception& e) {
        // The pattern followed by each argument, for example "pattern | statue_level | $lights".
        std::string text = e.message().m_pattern;
        for (const auto& argument : e.message().m_arguments) {
            text += " | " + argument.m_text;
        }
        return text;
    }
    // Empty when the build throws nothing; exceptions of other types leave this function.
    return "";
}

} // namespace

// A layer the statue needs, missing, is the engine exception naming the
// layout and the layer; a dependency that names no piece is dropped.
TEST(MiniGameLayoutFaults, AMissingStatueLayerNamesItAndAnUnknownDependencyIsDropped)
{
    struct Case
    {
        std::function<void(LevelDesc&)> edit;
        std::string layer;
    };
    // Each case renames a layer the statue looks for, and the failure must name the old layer.
    const Case cases[] = {
        {renamed("$lights", "$lamps"), "$lights"},
        {renamed("p2", "p2_lost"), "p2"},
        {renamed("#p3", "p3_companion"), "#p3"},
    };
    for (const Case& c : cases) {
        // A fresh game for each case, so that one edit does not carry into the next.
        MiniGameGame game;
        ASSERT_TRUE(game.start({}, {edit_layout("statue_level", c.edit)}));
        const std::string failure = build_failure<kq::ho_game::StatueLevelScreen>(game);
        EXPECT_NE(failure.find("statue_level"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.layer), std::string::npos) << failure;
    }

    MiniGameGame game;
    // Adds "-wings" to p2's dependencies; no piece has that name, so p2 keeps only p1.
    ASSERT_TRUE(game.start({}, {edit_layout("statue_level", renamed("place[p2] -body -base", "place[p2] -body -wings -base"))}));
    const auto level = game.push<kq::ho_game::StatueLevelScreen>();
    ASSERT_EQ(level->m_pieces.at("p2")->m_dependencies.size(), 1u);
    EXPECT_EQ(level->m_pieces.at("p2")->m_dependencies[0], level->m_pieces.at("p1").get());
}

// Stones need home cells of their own among 1 to 15.
TEST(MiniGameLayoutFaults, AStoneWithoutAHomeCellOfItsOwnNamesItsLayer)
{
    // The four renames of stone_3 give a duplicate of stone_2, cell 0 and cell 16 outside 1 to 15,
    // and a stone with no number.
    for (const auto& edit : {renamed("stone_3", "stone_2"), renamed("stone_3", "stone_0"), renamed("stone_3", "stone_16"),
                             renamed("stone_3", "stone")}) {
        MiniGameGame game;
        ASSERT_TRUE(game.start({}, {edit_layout("level_village_mini_game", edit)}));
        const std::string failure = build_failure<kq::ho_game::FifteensLevelScreen>(game);
        EXPECT_NE(failure.find("level_village_mini_game"), std::string::npos) << failure;
        EXPECT_NE(failure.find("stone"), std::string::npos) << failure;
    }
}

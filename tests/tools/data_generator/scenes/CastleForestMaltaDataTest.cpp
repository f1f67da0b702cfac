/*
 * Runs four scenes and checks every non-looping animation. Each of its tracks moves its layer by
 * the offsets of its last key, and the moved rectangle is compared with the other layers of the
 * scene. Layers the same animation carries are exempt, as are names holding "$", "backdrop",
 * "ticket -" or "-shadow". Looping animations are skipped entirely. Each scene must hold at least
 * one track that really moves, so the check cannot pass by finding nothing to test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scenes/CastleForestMaltaData.h"
#include "scenes/SceneContent.h"

namespace {

using namespace kq::data_generator;

// A rectangle in scene pixels, kept as floats so that fractional key offsets can be added to the
// layer's integer place.
struct Rect
{
    float x;
    float y;
    float width;
    float height;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 100 and one starting at 100 pass.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every tool and lamp a scripted move takes somewhere ends where nothing
// else stands: over a picture it would hide that picture and the number on
// its own checked ticket. The board the collage pieces are laid on, and
// what the same move carries along, are theirs to cover.
TEST(CastleForestMaltaData, EachScriptedMoveEndsClearOfTheLayersAroundIt)
{
    const struct
    {
        const char* name;
        const SceneContent& scene;
    } scenes[] = {
        {"castle night", castle_night_content()},
        {"castle collage", castle_collage_content()},
        {"forest", forest_content()},
        {"malta", malta_content()},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        const std::vector<LayoutLayer> layers = scene_layers(s.scene);
        // Finds a layer by linear search on its name and returns null when no layer matches.
        const auto find = [&](const std::string& name) -> const LayoutLayer* {
            for (const LayoutLayer& layer : layers) {
                if (layer.m_name == name) {
                    return &layer;
                }
            }
            return nullptr;
        };
        int moved = 0;
        for (const SceneAnimation& animation : s.scene.m_animations) {
            if (animation.m_looping) {
                continue;
            }
            // Holds every layer this animation poses. A track poses its m_layer when that is set
            // and otherwise the layer named like the track, so layers moved together are never
            // tested against each other.
            std::set<std::string> carried;
            for (const SceneTrack& track : animation.m_tracks) {
                carried.insert(track.m_layer.empty() ? track.m_name : track.m_layer);
            }
            for (const SceneTrack& track : animation.m_tracks) {
                const LayoutLayer* layer = find(track.m_layer.empty() ? track.m_name : track.m_layer);
                // Stops this scene's check if a track poses no layer, since the code below reads
                // that layer.
                ASSERT_TRUE(layer) << track.m_name;
                // Only the last key is checked, so positions along the way may cross other layers.
                // Every track is taken to hold at least one key.
                const SceneKey& end = track.m_keys.back();
                if (end.m_dx == 0.0f && end.m_dy == 0.0f) {
                    continue;
                }
                ++moved;
                // For example, a layer at (300, 200) whose last key has dx 0 and dy 120 is checked
                // at (300, 320), keeping its own size.
                const Rect there = {float(layer->m_x) + end.m_dx, float(layer->m_y) + end.m_dy,
                                    float(layer->m_width), float(layer->m_height)};
                for (const LayoutLayer& other : layers) {
                    const std::string& name = other.m_name;
                    if (carried.count(name) != 0 || name.find('$') != std::string::npos ||
                        name.find("backdrop") != std::string::npos || name.find("ticket -") != std::string::npos ||
                        name.find("-shadow") != std::string::npos) {
                        continue;
                    }
                    const Rect here = {float(other.m_x), float(other.m_y), float(other.m_width),
                                       float(other.m_height)};
                    EXPECT_FALSE(overlaps(there, here)) << animation.m_name << " takes " << layer->m_name
                                                        << " over " << name;
                }
            }
        }
        // Guards against a scene whose scripted tracks all end at zero offset, which would skip
        // every check above.
        EXPECT_GT(moved, 0);
    }
}

} // namespace

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::test_support {

// A layer: name, x, y, width, height.
using Layer = std::tuple<std::string, int32_t, int32_t, int32_t, int32_t>;

// A layout of the given size whose layers all show the demo background.
inline std::shared_ptr<base_game::LevelDesc> layout(int32_t width, int32_t height, const std::vector<Layer>& layers)
{
    auto desc = std::make_shared<base_game::LevelDesc>();
    desc->m_original_width = width;
    desc->m_original_height = height;
    for (const auto& [name, x, y, w, h] : layers) {
        base_game::LevelDescItem item;
        item.m_name = name;
        item.m_bounds = {{x, y}, {x + w, y + h}};
        item.m_texture_bounds = {{0, 0}, {64, 64}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", "demo_back.png", 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        desc->m_items.push_back(item);
    }
    return desc;
}

// The track "box" moves from x 10 at 0 s to x 210 at 2 s, with the markers
// "stage_1" at 1 s and "default_end" at 2 s.
inline std::shared_ptr<base_game::Animation> chain_animation()
{
    using base_game::HierarchyAnimationTrack;
    auto animation = std::make_shared<base_game::Animation>();
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = "box";
    for (const float t : {0.0f, 2.0f}) {
        HierarchyAnimationTrack::Matrix place(1.0f);
        place.e41 = 10.0f + 100.0f * t;
        place.e42 = 20.0f;
        track->m_transformation.add_key(place, t);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), t);
    }
    track->m_visibility.add_key(true, 0.0f);
    animation->m_tracks.push_back(track);
    animation->add_marker(1.0f, "stage_1");
    animation->add_marker(2.0f, "default_end");
    return animation;
}

} // namespace kq::test_support

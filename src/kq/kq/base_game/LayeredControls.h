#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/user_interface/BaseControl.h"

namespace kq::user_interface {
class UserInterfaceContext;
}

namespace kq::base_game {

class Animation;
class HierarchyAnimationTrack;
class LevelDesc;
class MaskedControl;

// The layers of a level description as masked controls, in layout order,
// then the clones an animation asked for. Screens find their layers by name.
class LayeredControls
{
public:
    // Throws the engine exception for a layer whose texture is missing.
    LayeredControls(user_interface::UserInterfaceContext* context, const user_interface::BaseControl::ControlPtr& parent,
                    const LevelDesc& level_desc);
    virtual ~LayeredControls();

    // The first item named exactly so; empty when there is none.
    std::shared_ptr<MaskedControl> find(const std::string& name) const;
    // The first item whose name contains the text; empty when there is none.
    std::shared_ptr<MaskedControl> find_containing(const std::string& text) const;

    // For every top-level track named "base$suffix" without an item of its
    // name: a clone of the layer "base" (the whole track is skipped when
    // there is no such layer), then clones for the track's descendants, each named by its full
    // track name ("child-parent$suffix") from the layer named by that name
    // cut before its first "$". A descendant whose layer is missing raises
    // the engine exception.
    void instantiate_clones(const Animation& animation);

    const std::vector<std::shared_ptr<MaskedControl>>& items() const { return m_items; }
    int32_t original_width() const { return m_original_width; }
    int32_t original_height() const { return m_original_height; }

private:
    // Clones the source beside itself under the new name and appends it.
    void add_clone(const std::shared_ptr<MaskedControl>& source, const std::string& name);
    void clone_children(const HierarchyAnimationTrack& track, const std::string& parent_name);

    std::vector<std::shared_ptr<MaskedControl>> m_items;
    int32_t m_original_width;
    int32_t m_original_height;
};

} // namespace kq::base_game

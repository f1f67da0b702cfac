/*
 * Builds one masked control per layer of a level description, in layout order, and later adds
 * clones of those layers for an animation's tracks. The constructor fetches each layer's texture
 * for the context's device, gives the quad the item's texture-bounds size, and places and sizes
 * the control from its screen bounds. instantiate_clones walks the animation's top-level tracks
 * and, through clone_children and add_clone, appends every clone after the layers, so find and
 * find_containing see it too.
 */
#include "kq/base_game/LayeredControls.h"

#include "kq/Exception.h"
#include "kq/ExceptionArgument.h"
#include "kq/ExceptionMessage.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::base_game {

namespace {

// Keeps everything before the first '$', or the whole name when there is none: "door$2" gives
// "door", "door" stays "door".
std::string cut_at_dollar(const std::string& name)
{
    return name.substr(0, name.find('$'));
}

} // namespace

LayeredControls::LayeredControls(user_interface::UserInterfaceContext* context,
                                 const user_interface::BaseControl::ControlPtr& parent, const LevelDesc& level_desc)
    : m_original_width(level_desc.m_original_width)
    , m_original_height(level_desc.m_original_height)
{
    // Textures are looked up for the registry index of the device this context renders on.
    const uint8_t device_index = context->render_context()->device()->m_registry_index;
    for (const LevelDescItem& item : level_desc.m_items) {
        const std::shared_ptr<graphics::DeviceTexture> texture =
            graphics::get_texture(item.m_texture_resource.m_name, device_index);
        // The quad is sized from the texture; a layout naming a missing one is broken.
        if (!texture) {
            throw Exception(ExceptionMessage("The layer {0} names the missing texture {1}",
                                             ExceptionArgument::text(item.m_name),
                                             ExceptionArgument::text(item.m_texture_resource.m_name)));
        }
        // The texture region's size in pixels, e.g. min (10, 20) and max (74, 84) give 64 by 64;
        // the renderable is given it with the origin (0, 0).
        const mathematics::Vector2<float> texture_size(
            float(item.m_texture_bounds.max.x - item.m_texture_bounds.min.x),
            float(item.m_texture_bounds.max.y - item.m_texture_bounds.min.y));
        auto control = std::make_shared<MaskedControl>(get_selection_mask(item.m_mask_resource.m_name), context,
                                                       mathematics::Vector2<float>(0, 0), texture_size, texture,
                                                       item.m_name);
        // Opacity 0 to 255 becomes alpha: 255 gives 1.0, 128 about 0.5. The world colours are
        // updated after it so they carry the new alpha.
        control->m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, item.m_opacity / 255.0f);
        control->update_world_colors();
        control->m_visible = !item.m_hidden;
        // The screen size comes from the item's bounds, not the texture size, so the texture
        // region is stretched to fill the bounds when the two differ.
        control->set_position(float(item.m_bounds.min.x), float(item.m_bounds.min.y));
        control->set_size(float(item.m_bounds.max.x - item.m_bounds.min.x),
                          float(item.m_bounds.max.y - item.m_bounds.min.y));
        // Without a parent the controls are kept only in m_items.
        if (parent) {
            parent->add_child(control);
        }
        m_items.push_back(control);
    }
}

LayeredControls::~LayeredControls() = default;

// A linear scan; with duplicate names the earliest item wins, so layers are found before clones.
std::shared_ptr<MaskedControl> LayeredControls::find(const std::string& name) const
{
    for (const auto& item : m_items) {
        if (item->m_name == name) {
            return item;
        }
    }
    return nullptr;
}

// An empty text is contained in every name and returns the first item.
std::shared_ptr<MaskedControl> LayeredControls::find_containing(const std::string& text) const
{
    for (const auto& item : m_items) {
        if (item->m_name.find(text) != std::string::npos) {
            return item;
        }
    }
    return nullptr;
}

void LayeredControls::instantiate_clones(const Animation& animation)
{
    for (const Animation::TrackPtr& track : animation.m_tracks) {
        // Tracks that already have an item of their name are skipped along with their children, so
        // a second call for the same animation adds no clones for them.
        if (!track || track->m_name.find('$') == std::string::npos || find(track->m_name)) {
            continue;
        }
        // A track whose base layer is missing animates nothing here, nor do
        // its children.
        const std::shared_ptr<MaskedControl> base = find(cut_at_dollar(track->m_name));
        if (!base) {
            continue;
        }
        // The top-level clone comes first; its children are named from the full track name, suffix
        // included.
        add_clone(base, track->m_name);
        clone_children(*track, track->m_name);
    }
}

void LayeredControls::clone_children(const HierarchyAnimationTrack& track, const std::string& parent_name)
{
    for (const HierarchyAnimationTrack::Child& child : track.m_tracks) {
        if (!child.first || child.first->m_name.empty()) {
            continue;
        }
        // A child "arm" under "body$2" gives "arm-body$2", cloned from the layer "arm-body"; its
        // child "hand" then gives "hand-arm-body$2" from "hand-arm-body". Children with no track
        // or an empty name are skipped with their whole subtree.
        const std::string name = child.first->m_name + "-" + parent_name;
        const std::string source_name = cut_at_dollar(name);
        const std::shared_ptr<MaskedControl> source = find(source_name);
        // Clones added before this throw stay in m_items.
        if (!source) {
            throw Exception(ExceptionMessage("The clone {0} needs the missing layer {1}", ExceptionArgument::text(name),
                                             ExceptionArgument::text(source_name)));
        }
        add_clone(source, name);
        clone_children(*child.first, name);
    }
}

void LayeredControls::add_clone(const std::shared_ptr<MaskedControl>& source, const std::string& name)
{
    // The source's parent receives the clone with the source as the second argument; a source
    // without a parent gives a clone held only in m_items.
    const auto clone = std::dynamic_pointer_cast<MaskedControl>(source->make_clone());
    clone->m_name = name;
    if (user_interface::BaseControl* parent = source->parent()) {
        parent->add_child(clone, source);
    }
    m_items.push_back(clone);
}

} // namespace kq::base_game

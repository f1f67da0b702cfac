#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/BaseItem.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

// The row of a hidden-object scene: it knows the scene layers that make up
// the item, marks a tool with the "gears" picture, and shows by its colour
// whether the item lies in the part of the scene in view.
class HOItem : public BaseItem
{
    KQ_TYPE_ID_DECLARE()

public:
    // The view rectangle is fixed: the scene view's.
    HOItem(user_interface::UserInterfaceContext* context, float view_width, float view_height, const std::string& name,
           const std::string& variant_key, float view_x, float view_y);
    ~HOItem() override;

    void update(float dt) override;
    void update_text() override;
    void appear() override;
    void add_layer(const std::shared_ptr<user_interface::BaseControl>& layer) override;
    void on_found(const std::shared_ptr<user_interface::BaseControl>& layer) override;

    // Once each.
    void make_tool();
    void create_visibility();

    static int32_t font_size_for(size_t length);
    // Where the layer stands in its parent's parent's space, against the view.
    bool overlaps_view(const user_interface::BaseControl& layer) const;
    bool inside_view(const user_interface::BaseControl& layer) const;

    std::string m_tag;
    // Not owned: the scene's layers.
    std::vector<user_interface::BaseControl*> m_layers;
    float m_view_x;
    float m_view_y;
    float m_view_width;
    float m_view_height;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_text;
    std::shared_ptr<user_interface::BaseControl> m_tool;
    std::shared_ptr<base_game::LayeredControls> m_tool_layout;
    std::shared_ptr<user_interface::BaseControl> m_background;
    std::shared_ptr<base_game::AnimatedControl> m_visibility;
    std::shared_ptr<user_interface::BaseControl> m_stroke_plane;
    std::shared_ptr<base_game::LayeredControls> m_stroke;

private:
    struct Box
    {
        float x;
        float y;
        float width;
        float height;
    };
    static Box box_of(const user_interface::BaseControl& layer);
};

} // namespace kq::ho_game

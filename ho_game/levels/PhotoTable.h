#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class LevelDesc;
class MaskedControl;
class Parameter;
class ParameterCursor;
} // namespace kq::base_game

namespace kq::user_interface {
class BaseControl;
class UserInterfaceContext;
} // namespace kq::user_interface

namespace kq::ho_game {

class HOLevelPanningControl;
class PhotoPiece;
class PhotoPiecesLayer;

// The table the photos and puzzle levels lay their pieces on: the plane with
// the background and every piece group, the view over it, and what both
// level kinds do alike with the groups (cutting a picture into groups, the
// scatter, dragging, merging on drop, the groups' saved form).
class PhotoTable
{
public:
    using Point = mathematics::Vector2<float>;
    using Group = std::shared_ptr<PhotoPiecesLayer>;
    using Groups = std::vector<Group>;
    using Layer = std::shared_ptr<base_game::MaskedControl>;

    // What cutting a layout gave.
    struct Cut
    {
        Groups groups;
        // By id.
        std::map<std::string, std::shared_ptr<PhotoPiece>> pieces;
        // Neither decoration nor pieces, in layout order; still on the plane.
        std::vector<Layer> others;
        // Added to a layout position to place it around the picture's centre.
        Point offset;
    };

    explicit PhotoTable(user_interface::UserInterfaceContext* context);
    ~PhotoTable();

    // The background's layers on the plane, which takes its size; none takes input.
    void load_background(const base_game::LevelDesc& layout);
    // The layout's pieces, each in a group of its own at its layout place,
    // centred on the picture. A piece without a number or with a taken id
    // stays on the plane as decoration. The groups are listed under the
    // layout's name.
    Cut cut(const std::string& layout_name, const base_game::LevelDesc& layout);
    // Rows from 120 units left, 50 down; neighbours and rows overlap by 50.
    // One draw per pick, the one that ends a row included; a row's first
    // pick is always taken, so a group too wide for the table still gets a
    // row of its own.
    void scatter(float scale);
    void create_view(float x, float width_less, float screen_width, float screen_height);

    // The handlers both level kinds share.
    void pan_by(const Point& point, const Point& displacement);
    void on_pan_press(const Point& point);
    // Whether the group lay under another: it comes to the front with a sound.
    bool on_drag_begin(PhotoPiecesLayer& group);
    void on_drag_move(PhotoPiecesLayer& group);
    // The layout whose list holds the group, or empty.
    std::string layout_of(const PhotoPiecesLayer& group) const;
    // Merges into the group every fitting group of its picture that lies
    // closer than 20 units; whether any did.
    bool merge(PhotoPiecesLayer& group);
    // Whether every picture is one group (true without pictures).
    bool all_whole() const;
    Group find_layer_of_piece(const std::string& layout_name, const std::string& id) const;
    // The first group of the layout, or empty: an unknown layout has none.
    Group first_group(const std::string& layout_name) const;
    // Moves every other group's pieces into the first one.
    void join_all(const std::string& layout_name);

    // "photos" with every picture's groups, their places and their pieces.
    void save_groups(base_game::ParameterCursor& cursor) const;
    // Restores what the tree names that exists; a place that is no finite
    // number keeps the scattered one. Calls whole(layout) for each picture
    // the tree leaves whole.
    void load_groups(const base_game::Parameter& photos, const std::function<void(const std::string&)>& whole);

    user_interface::UserInterfaceContext* m_context;
    std::shared_ptr<user_interface::BaseControl> m_plane;
    std::shared_ptr<HOLevelPanningControl> m_panning_control;
    bool m_click_valid = true;
    Point m_press_point;
    // By layout name, in layout order of the piece layers.
    std::map<std::string, Groups> m_groups;

private:
    void drop_group(Groups& groups, const Group& group);
};

// A saved coordinate; false for no finite number.
bool saved_coordinate(const base_game::Parameter* node, float& value);

} // namespace kq::ho_game

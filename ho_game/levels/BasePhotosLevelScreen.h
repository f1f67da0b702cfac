#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class AnimationInstance;
class LevelDesc;
} // namespace kq::base_game

namespace kq::ho_game {

class PhotoItem;
class PhotoPiecesLayer;
class PhotoTable;

// The photo-assembly levels: the pieces of three photos scattered over a
// table. A group dropped within 20 units of its place beside a group it fits
// against takes that group's pieces. A whole photo plays its animation to
// "0" and its pictured objects take clicks; once all are whole every object
// is listed in random order and the hint comes on. With no object left the
// level completes after completion_delay. A press and release on the
// topmost group that finds nothing is a wrong click.
//
// A level class builds its scene in build_scene: the common build,
// load_scene with the table's layout, create_photos for each photo,
// scatter_pieces, create_panning_control, then load_state with a saved state.
class BasePhotosLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using Point = mathematics::Vector2<float>;
    using Group = std::shared_ptr<PhotoPiecesLayer>;

    // A layout name and a pictured object.
    using Entry = std::pair<std::string, std::shared_ptr<PhotoItem>>;

    // No skip; the hint and its controls off until the photos are whole.
    BasePhotosLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                          const std::string& level_key, GameScreen* game_screen);
    ~BasePhotosLevelScreen() override;

    void update(float dt) override;
    bool show_hint() override;
    std::shared_ptr<base_game::Parameter> save_state() override;
    // A damaged tree restores what it names that exists.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    // Seconds from the last find to the level-complete dialog.
    virtual float completion_delay();

    // By name, a missing layout builds nothing (the level rows throw on one instead).
    void load_scene(const std::string& layout_name);
    void load_scene(const base_game::LevelDesc& layout);
    void create_photos(const std::string& layout_name);
    void create_photos(const std::string& layout_name, const base_game::LevelDesc& layout);
    void scatter_pieces(float scale);
    void create_panning_control();
    // Nothing for a layout without photo.
    void fly_photo(const std::string& layout_name, const Point& target);
    // Flies the control so that its point at the offset lies in the view's inner rectangle.
    void bring_into_view(const std::shared_ptr<user_interface::BaseControl>& control, const Point& offset);

    void on_piece_drag_begin(PhotoPiecesLayer& group);
    void on_piece_drag_end(PhotoPiecesLayer& group);
    void on_piece_drag_move(PhotoPiecesLayer& group);
    void pan_by(const Point& point, const Point& displacement);
    void on_pan_press(const Point& point);
    void on_pan_release(const Point& point);
    void on_photo_item_found(const std::shared_ptr<PhotoItem>& item);
    void on_item_check_end(PhotoItem& item);
    void on_hint_picture_clicked(const std::shared_ptr<PhotoItem>& item, base_game::AnimationInstance& picture,
                                 user_interface::BaseControl& back);
    Group find_layer_of_piece(const std::string& layout_name, const std::string& id) const;

    // The hint picture over the objects of that entry of items in play.
    void show_hint_picture(int index);
    static void on_hint_picture_idle(base_game::AnimationInstance& instance);
    static void loop_hint_picture_idle(base_game::AnimationInstance& instance);
    void play_wrong_click_sound();

    // The table's plane, view, press state and groups.
    std::unique_ptr<PhotoTable> m_table;
    // The pictured objects of each photo, in layout order; a photo's groups are the table's.
    std::map<std::string, std::vector<std::shared_ptr<PhotoItem>>> m_photo_items;
    std::vector<Entry> m_items_in_play;
    // A layout name and an object's name, in the order found.
    std::vector<std::pair<std::string, std::string>> m_checked_items;
    int m_hinted_item = -1;
    bool m_wrong_click_pending = false;
    float m_flight_time_left = -1.0f;
    float m_flight_duration = -1.0f;
    Point m_flight_start;
    Point m_flight_target;
    std::shared_ptr<user_interface::BaseControl> m_flying_control;
    float m_wrong_click_counter = 0.0f;

private:
    void bind_drag(PhotoPiecesLayer& group);
    // Steps 7 to 9 of a drop: every photo plays on and its objects are listed.
    void list_objects(PhotoPiecesLayer& dropped);
    void list_entry(const Entry& entry);
    void queue_completion();
    void start_flight(const std::shared_ptr<user_interface::BaseControl>& control, const Point& target);
    std::shared_ptr<PhotoItem> find_item(const std::string& layout_name, const std::string& name) const;
    void enable_overlays(const std::string& layout_name);
    bool any_listed_left() const;
    void load_whole_photos(const base_game::Parameter& done);
    void pose_at(PhotoPiecesLayer& group, const std::string& marker);
};

} // namespace kq::ho_game

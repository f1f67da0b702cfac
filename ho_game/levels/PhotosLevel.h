#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class LevelDesc;
class Parameter;
} // namespace kq::base_game

namespace kq::ho_game {

class BasePhotosLevelScreen;

// What tells one photos level from another: its key, the table under the
// photos, the three photo layouts in creation order, the factor for the
// scattered rows and the help topics it offers on a fresh story visit.
struct PhotosLevel
{
    const char* class_name;
    const char* level_key;
    const char* background;
    std::vector<std::string> photos;
    float scatter_factor;
    std::vector<std::string> help_topics;

    static const std::vector<PhotosLevel>& rows();
    // The row of the class; the engine exception for a class without one.
    static const PhotosLevel& of(const std::string& class_name);
    // The named layout; the engine exception naming it when the data lacks it.
    static std::shared_ptr<base_game::LevelDesc> required_layout(const std::string& layout_name);

    // The table, the photos, the scatter and the view; then the state when there is one.
    // A layout the data lacks throws, naming it, before anything is built on it.
    void build(BasePhotosLevelScreen& screen, const std::shared_ptr<base_game::Parameter>& state) const;
};

} // namespace kq::ho_game

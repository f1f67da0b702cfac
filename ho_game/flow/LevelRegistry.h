#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class UserInterfaceContext;
}

namespace kq::ho_game {

class SimpleGameLevelScreen;
class GameScreen;

// Every level screen class by its name, with the level key the class gives
// its base. The chapter scripts and the free-play table build their levels
// through it, so they name classes and never include them.
class LevelRegistry
{
public:
    using Factory = std::shared_ptr<SimpleGameLevelScreen> (*)(user_interface::UserInterfaceContext* context,
                                                             const std::string& level_name, GameScreen* game_screen);

    struct Entry
    {
        const char* class_name;
        const char* level_key;
        Factory factory;
    };

    // The scene classes, then the mini-game classes.
    static const std::vector<Entry>& entries();
    // Null for a name no class has (compared exactly).
    static const Entry* find(const std::string& class_name);
    // A new screen of the class, named by the level name; every call makes
    // another. A class the registry does not know raises the engine exception.
    static std::shared_ptr<SimpleGameLevelScreen> create(const std::string& class_name,
                                                       user_interface::UserInterfaceContext* context,
                                                       const std::string& level_name, GameScreen* game_screen);
};

} // namespace kq::ho_game

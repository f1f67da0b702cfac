/*
 * Keeps the single list of hidden-object scene classes and the two macros that turn each entry
 * into a class. KQ_FOR_EACH_SCENE_SCREEN is an X-macro: it applies the macro it is given to every
 * class, in story order. That order also sets the order of scene_rows(). KQ_SCENE_SCREEN_DECLARE
 * is expanded over the list below. KQ_SCENE_SCREEN_DEFINE must appear exactly once per class,
 * inside kq::ho_game. It supplies the type id, the level key, a scene_row() that caches the row in
 * a function-local static, and a constructor forwarding both to SceneScreen. Adding a scene takes
 * one X(...) entry plus its file with the DEFINE line.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ho_game/scenes/SceneScreen.h"

// The game's hidden-object scenes, in the order the story meets them. Each
// has one file of its own, named after the class, holding its row and its
// KQ_SCENE_SCREEN_DEFINE line; the level registry and these declarations
// are made from this list.
#define KQ_FOR_EACH_SCENE_SCREEN(X)                                                                                 \
    X(TerminalHOLevelScreen)                                                                                       \
    X(LA1HOLevelScreen)                                                                                            \
    X(GarageHOLevelScreen)                                                                                         \
    X(Colombia2HOLevelScreen)                                                                                      \
    X(ColombiaPictureHOLevelScreen)                                                                                \
    X(Colombia3HOLevelScreen)                                                                                      \
    X(Colombia1HOLevelScreen)                                                                                      \
    X(LondonHOLevelScreen)                                                                                         \
    X(LondonPictureHOLevelScreen)                                                                                  \
    X(ForestHOLevelScreen)                                                                                         \
    X(Castle2HOLevelScreen)                                                                                        \
    X(LAPictureHOLevelScreen)                                                                                      \
    X(Castle1HOLevelScreen)                                                                                        \
    X(YachtHOLevelScreen)                                                                                          \
    X(UnderwaterHOLevelScreen)                                                                                     \
    X(CoastHOLevelScreen)                                                                                          \
    X(MaltaHOLevelScreen)

// A scene's class: a scene screen of its own row and level key, with a type id of its own.
#define KQ_SCENE_SCREEN_DECLARE(Class)                                                                            \
    class Class : public SceneScreen                                                                               \
    {                                                                                                              \
        KQ_TYPE_ID_DECLARE()                                                                                       \
                                                                                                                   \
    public:                                                                                                        \
        static const char* const level_key;                                                                        \
        static const SceneRow& scene_row();                                                                        \
        Class(user_interface::UserInterfaceContext* context, const std::string& level_name,                       \
              GameScreen* game_screen);                                                                            \
    };

// In the scene's file, inside kq::ho_game: its level key and the function
// making its row (run once, on first use).
#define KQ_SCENE_SCREEN_DEFINE(Class, key, make_row)                                                              \
    KQ_TYPE_ID_DEFINE(Class)                                                                                       \
    const char* const Class::level_key = key;                                                                      \
    const SceneRow& Class::scene_row()                                                                             \
    {                                                                                                              \
        static const SceneRow row = make_row();                                                                    \
        return row;                                                                                                \
    }                                                                                                              \
    Class::Class(user_interface::UserInterfaceContext* context, const std::string& level_name,                    \
                 GameScreen* game_screen)                                                                          \
        : SceneScreen(context, level_name, level_key, scene_row(), game_screen)                                    \
    {                                                                                                              \
    }

namespace kq::ho_game {

// Declares all seventeen scene classes. Each constructor takes neither key nor row: the DEFINE
// body passes level_key and scene_row() to SceneScreen. That constructor takes SceneRow by value,
// so every screen copies the cached row, while the static copy stays the one scene_rows() points
// to.
KQ_FOR_EACH_SCENE_SCREEN(KQ_SCENE_SCREEN_DECLARE)

} // namespace kq::ho_game

namespace kq::ho_game {

// Each scene's row by its class name, in the list's order.
const std::vector<std::pair<std::string, const SceneRow*>>& scene_rows();

} // namespace kq::ho_game

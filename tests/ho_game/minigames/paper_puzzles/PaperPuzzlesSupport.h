/*
 * Lets tests load a level with its layout edited, typically items renamed, then build a screen on
 * it and read any engine exception the build raises as plain text for searching. edit_layout wraps
 * an edit such as renamed into a resource edit that the harness applies as resources load, so the
 * screen built afterwards sees the changed layout. index_in_parent finds a control's place among
 * its parent's children.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ho_game/minigames/mini_games/MiniGameSupport.h"
#include "kq/Exception.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::test_support {

// The layout of that name as the edit leaves it.
inline GameHarness::ResourceEdit edit_layout(const std::string& name,
                                             const std::function<void(base_game::LevelDesc&)>& edit)
{
    // The edit is registered for resources of type "rt_level_desc"; the lambda receives each
    // loaded one together with its id.
    return {"rt_level_desc", [name, edit](const resource_manager::ResourceID& id,
                                          std::shared_ptr<resource_manager::BaseResource> loaded) {
                const auto layout = std::dynamic_pointer_cast<base_game::LevelDesc>(loaded);
                // A layout of another name, or a resource that is not a LevelDesc, is returned
                // exactly as loaded.
                if (id.m_name != name || !layout) {
                    return loaded;
                }
                // The edit goes to a copy, which is returned in place of the loaded layout, so the
                // loaded object itself is left unchanged.
                auto edited = std::make_shared<base_game::LevelDesc>(*layout);
                edit(*edited);
                return std::shared_ptr<resource_manager::BaseResource>(edited);
            }};
}

inline std::function<void(base_game::LevelDesc&)> renamed(const std::string& from, const std::string& to)
{
    return [from, to](base_game::LevelDesc& layout) {
        // Every item carrying the old name is renamed, not just the first; if no item matches, the
        // layout is left as it was.
        for (auto& item : layout.m_items) {
            if (item.m_name == from) {
                item.m_name = to;
            }
        }
    };
}

// The text of the engine exception the build raises, its arguments joined
// after " | "; empty when none.
template <class Screen>
std::string build_failure(MiniGameGame& game)
{
    const auto level = std::make_shared<Screen>(game.m_screen->context(), "level_mini", game.m_screen);
    try {
        level->build_scene(nullptr);
    } catch (const Exception& e) {
        // With pattern P and arguments "letter_level" and "!seal", the result is "P | letter_level
        // | !seal", so tests can search it for the layout and layer names.
        std::string text = e.message().m_pattern;
        for (const auto& argument : e.message().m_arguments) {
            text += " | " + argument.m_text;
        }
        return text;
    }
    // An empty string means the build raised no Exception; any other exception type is not caught
    // here.
    return "";
}

// The index of the control among its parent's children.
inline long index_in_parent(const user_interface::BaseControl& control)
{
    // The control must have a parent, because parent() is dereferenced without a check.
    const auto& children = control.parent()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == &control) {
            return long(i);
        }
    }
    // Returns -1 when the control is not among its parent's children.
    return -1;
}

} // namespace kq::test_support

/*
 * Writes the dictionary's words over grounds of the layout "unsaved_progress_dialog" as bold,
 * centred text labels, one label for each child whose name matches a line. When the game ends, the
 * "goes_on" ground takes the ending words instead. reason() gives the same reason text as UTF-8
 * without building a dialog.
 */
#include "ho_game/menus/UnsavedProgressDialog.h"

#include <cstring>
#include <memory>

#include "kq/base_game/Dictionary.h"
#include "kq/render_system/FontStyle.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "unsaved_progress_dialog";
// In place of "goes_on"'s words after the game's last save.
const char* const ends_key = "unsaved_progress_ends";

// One label to write: the child name it goes on, the key used for both the text control and the
// dictionary lookup, and the font size.
struct Line
{
    const char* ground;
    const char* key;
    int32_t size;
};

// Fonts the data ships rendered: on a full disk a font rendered now could not
// be stored, and the notice must show there.
const Line lines[] = {
    {"title", "unsaved_progress_title", 30},
    {"reason", "unsaved_progress_reason", 20},
    {"goes_on", "unsaved_progress_goes_on", 20},
};

std::wstring words(const char* key)
{
    // Reads the wide-string words for key from the shared dictionary.
    return base_game::Dictionary::instance().lookup(key, 1);
}

} // namespace

UnsavedProgressDialog::UnsavedProgressDialog(user_interface::UserInterfaceContext* context, float width, float height,
                                             bool game_ends)
    : OkDialogScreen(context, layout_name, width, height)
{
    m_name = "Unsaved Progress Dialog";
    // Only direct children are matched, and a child whose name matches no line is left alone. Two
    // children with the same ground name each get a label.
    for (const auto& child : children()) {
        for (const Line& line : lines) {
            if (child->m_name != line.ground) {
                continue;
            }
            // Only the "goes_on" ground swaps its key when the game ends; title and reason keep
            // theirs.
            const char* key = game_ends && std::strcmp(line.ground, "goes_on") == 0 ? ends_key : line.key;
            auto label = std::make_shared<user_interface::TrueTypeTextControl>(context, key, "book antiqua",
                                                                               line.size, render_system::fs_bold);
            // Sized to its ground, so the centring places the words in the ground's middle.
            label->set_size(child->m_width, child->m_height);
            label->alignment = user_interface::ta_horizontal_centre | user_interface::ta_vertical_centre;
            label->m_color = user_interface::BaseControl::Color(0.19f, 0.125f, 0.063f, 1.0f);
            label->text = words(key);
            label->disable();
            child->add_child(label);
            // Called after add_child, once the label has its ground as parent.
            label->update_world_colors();
        }
    }
}

// Static and layout-free. It uses the reason key directly and converts the wide words to UTF-8.
std::string UnsavedProgressDialog::reason()
{
    return system_tools::to_utf8(words("unsaved_progress_reason"));
}

} // namespace kq::ho_game

/*
 * Builds the options screen, the players screen, the player-row cells, the new-player screen and
 * four dialogs, and stores each one as a named layout in the data set. Each builder collects its
 * layers in order in a LayoutLayers list, using the shared plain, text and button helpers, and
 * then hands the list to add_layout under the screen's name. add_panel gives most screens the same
 * framed top, and the palette constants keep their grounds and ink alike. The builders share no
 * state and can run in any order.
 */
#include "menus/OptionsProfilesData.h"

#include <string>

#include "LayoutParts.h"

namespace kq::data_generator {

namespace {

// The ground of every frame, title, caption and notice. Text layers drawn on a panel use this same
// colour as their ground, so their boxes merge into the frame.
const Rgb options_parchment = {236, 222, 190};
const Rgb shade = {214, 196, 158};
const Rgb options_ink = {48, 32, 16};
// Holds the same value as options_ink, but it serves as the dark ground of a row's name layer, not
// as a text colour.
const Rgb name_plate = {48, 32, 16};

// A framed panel with a title: the common top of these screens.
void add_panel(DataSet& data, LayoutLayers& layers, const std::string& name, const std::wstring& title, int32_t x,
               int32_t y, int32_t width, int32_t height)
{
    // The frame spans the whole panel, so every other layer of the screen lies on it.
    layers.push_back(plain_layer(data, name, "frame", x, y, width, height, options_parchment));
    // The title is inset 20 px at each side and 16 px from the top. For the options panel that
    // gives x 182 to 842 and y 126 to 182.
    layers.push_back(text_layer(data, name, "title", title, x + 20, y + 16, width - 40, 56, options_parchment,
                                options_ink, 34));
}

LayoutLayer caption(DataSet& data, const std::string& name, const std::wstring& text, int32_t x, int32_t y,
                    int32_t width)
{
    // Every caption belongs to the options screen, so its part name is fixed. Each caption is 40
    // px high with text at size 22.
    return text_layer(data, "options", name, text, x, y, width, 40, options_parchment, options_ink, 22);
}

void add_options(DataSet& data)
{
    LayoutLayers layers;
    // The panel spans 162 to 862 across and 110 to 650 down, so it is centred on the 1024 px width
    // (162 + 350 = 512).
    add_panel(data, layers, "options", L"Options", 162, 110, 700, 540);
    // The slider captions run from x 182 to 352, which ends them before the sliders at x 364. They
    // span y 212 to 252, around the effects slider's y of 220.
    layers.push_back(caption(data, "sfx_caption", L"Effects", 182, 212, 170));
    layers.push_back(caption(data, "music_caption", L"Music", 182, 297, 170));
    // The box captions run from x 364 to 644, which keeps them left of the boxes at x 660.
    layers.push_back(caption(data, "fullscreen_caption", L"Full screen", 364, 339, 280));
    layers.push_back(caption(data, "help_caption", L"Help in levels", 364, 390, 280));
    layers.push_back(caption(data, "cursors_caption", L"Game cursors", 364, 441, 280));
    layers.push_back(text_layer(data, "options", "close_button", L"Close", 437, 560, 150, 48, {92, 64, 36},
                                {246, 226, 170}, 26));
    // The layer made from the "close_button" parts is renamed to "close -b", the name the screen
    // looks up for the button.
    layers.back().m_name = "close -b";
    // The highlight over the button: opaque, it shows the button's look and glows under the pointer.
    layers.push_back(text_layer(data, "options", "close_light", L"Close", 437, 560, 150, 48, {92, 64, 36},
                                {246, 226, 170}, 26));
    // This layer has the same bounds and colours as the button and comes after it in the list. Its
    // name becomes "close".
    layers.back().m_name = "close";
    add_layout(data, "options", layers);
}

void add_profiles(DataSet& data)
{
    LayoutLayers layers;
    // The rows go at (283, 267) to (741, 503) over the bare frame.
    add_panel(data, layers, "profiles", L"Players", 233, 150, 558, 470);
    // The hint spans y 216 to 252, above the first row at 267. The create button spans 540 to 588,
    // below the last row's bottom edge at 267 + 4 × 48 + 44 = 503.
    layers.push_back(text_layer(data, "profiles", "hint", L"Click a name to play", 253, 216, 518, 36, options_parchment,
                                options_ink, 20));
    add_text_button(data, layers, "profiles", "create", L"New player", 412, 540, 200, 48);
    add_layout(data, "profiles", layers);
}

// The cell size equals the players screen's row size. Rows stand 48 px apart, so a 4 px gap stays
// between cells.
constexpr int32_t cell_width = 458;
constexpr int32_t cell_height = 44;

void add_cells(DataSet& data)
{
    LayoutLayers cell;
    cell.push_back(plain_layer(data, "profile_cell", "plate", 0, 0, cell_width, cell_height, shade));
    // Dark, so the name's light ink reads on it at rest and lit.
    cell.push_back(plain_layer(data, "profile_cell", "name", 86, 2, 276, 36, name_plate));
    // The rollover lights the ground behind the button's clear text.
    cell.push_back(text_layer(data, "profile_cell", "delete_rollover", L"Delete", 370, 4, 84, 36, {226, 188, 96},
                              {226, 188, 96}, 18));
    // Its text colour equals its ground, so the rollover shows as a plain lit block with no
    // visible letters.
    cell.back().m_name = "delete -r";
    // The ground's alpha of 0 leaves only the red text. The layer is pushed after the rollover, so
    // it sits on top of it.
    cell.push_back(text_layer(data, "profile_cell", "delete_button", L"Delete", 370, 4, 84, 36, {92, 64, 36, 0},
                              {120, 24, 16}, 18));
    cell.back().m_name = "delete -n";
    // The cell size is passed here, so this layout's design area is 458 x 44 and not the screen.
    add_layout(data, "profile_cell", cell, cell_width, cell_height);

    LayoutLayers empty;
    // The free slot has the same size as a player cell, so either kind can fill a row.
    empty.push_back(plain_layer(data, "empty_profile_cell", "plate", 0, 0, cell_width, cell_height, {224, 210, 180}));
    // Muted, but still dark enough to read (about 5:1).
    empty.push_back(text_layer(data, "empty_profile_cell", "free", L"Free slot", 86, 4, 276, 36, {224, 210, 180},
                               {100, 84, 60}, 18));
    add_layout(data, "empty_profile_cell", empty, cell_width, cell_height);
}

void add_enter_name(DataSet& data)
{
    LayoutLayers layers;
    // The panel spans 262 to 762 across and 214 to 514 down, centred like the options panel.
    add_panel(data, layers, "enter_name", L"New player", 262, 214, 500, 300);
    layers.push_back(text_layer(data, "enter_name", "prompt", L"Type your name", 282, 300, 460, 40, options_parchment,
                                options_ink, 22));
    // A dark rim with a white field: the edit box draws its text over it.
    layers.push_back(plain_layer(data, "enter_name", "edit_frame", 354, 368, 334, 52, {92, 64, 36}));
    // The white field sits 4 px inside the rim. The edit box at (360, 374), 322 x 40, leaves 2 px
    // of white on each side.
    layers.push_back(plain_layer(data, "enter_name", "edit_field", 358, 372, 326, 44, {255, 255, 255}));
    add_text_button(data, layers, "enter_name", "ok", L"OK", 437, 440, 150, 48);
    add_layout(data, "enter_name", layers);
}

void add_notices(DataSet& data)
{
    LayoutLayers remove;
    add_panel(data, remove, "delete_profile_dialog", L"Delete this player?", 262, 214, 500, 300);
    remove.push_back(text_layer(data, "delete_profile_dialog", "subtitle", L"The player's game is forgotten", 282,
                                310, 460, 40, options_parchment, options_ink, 20));
    // "Yes" spans 332 to 482 and "No" spans 542 to 692. Both lie 30 px from the centre at 512.
    add_text_button(data, remove, "delete_profile_dialog", "yes", L"Yes", 332, 420, 150, 48);
    add_text_button(data, remove, "delete_profile_dialog", "no", L"No", 542, 420, 150, 48);
    add_layout(data, "delete_profile_dialog", remove);

    LayoutLayers same;
    add_panel(data, same, "same_profile_dialog", L"This name is taken", 262, 214, 500, 300);
    same.push_back(text_layer(data, "same_profile_dialog", "subtitle", L"Choose another name", 282, 310, 460, 40,
                              options_parchment, options_ink, 20));
    add_text_button(data, same, "same_profile_dialog", "ok", L"OK", 437, 420, 150, 48);
    add_layout(data, "same_profile_dialog", same);

    // Bare grounds: the game writes the dictionary's words over them.
    LayoutLayers unsaved;
    // This dialog has no text layers, only plain grounds at the places the game fills.
    unsaved.push_back(plain_layer(data, "unsaved_progress_dialog", "frame", 262, 214, 500, 300, options_parchment));
    unsaved.push_back(plain_layer(data, "unsaved_progress_dialog", "title", 282, 236, 460, 56, options_parchment));
    unsaved.push_back(plain_layer(data, "unsaved_progress_dialog", "reason", 282, 310, 460, 36, options_parchment));
    unsaved.push_back(plain_layer(data, "unsaved_progress_dialog", "goes_on", 282, 350, 460, 36, options_parchment));
    add_text_button(data, unsaved, "unsaved_progress_dialog", "ok", L"OK", 437, 420, 150, 48);
    add_layout(data, "unsaved_progress_dialog", unsaved);

    // The words come from the dictionary, by the notice's key, over "message".
    LayoutLayers notice;
    // The frame spans 264 to 504 down, so the OK button at 420 to 468 stays inside it.
    notice.push_back(plain_layer(data, "notice_dialog", "frame", 162, 264, 700, 240, options_parchment));
    notice.push_back(plain_layer(data, "notice_dialog", "message", 182, 294, 660, 100, options_parchment));
    add_text_button(data, notice, "notice_dialog", "ok", L"OK", 437, 420, 150, 48);
    add_layout(data, "notice_dialog", notice);
}

} // namespace

// Each builder writes only its own named layouts, so this order affects nothing.
void add_options_and_profiles(DataSet& data)
{
    add_options(data);
    add_profiles(data);
    add_cells(data);
    add_enter_name(data);
    add_notices(data);
}

} // namespace kq::data_generator

/*
 * Builds the quit dialog "quit_game_dialog": a parchment frame, a question, a subtitle and three
 * text buttons, in one layout.
 */
#include "menus/MenuData.h"

#include "LayoutParts.h"

namespace kq::data_generator {

void add_menus(DataSet& data)
{
    // Like the main menu's questions; yes quits, no and cancel both play on.
    const Rgb ink = {48, 32, 16};
    const Rgb clear = {0, 0, 0, 0};
    LayoutLayers layers;
    // The 500-wide frame is centred across (262 + 500 + 262 = 1024); the buttons are 150 wide with
    // 10-pixel gaps and sit 15 in from each side of the frame.
    layers.push_back(plain_layer(data, "quit_game_dialog", "frame", 262, 214, 500, 300, {236, 222, 190}));
    layers.push_back(text_layer(data, "quit_game_dialog", "title", L"Quit the game?", 282, 240, 460, 60, clear, ink, 30));
    layers.push_back(text_layer(data, "quit_game_dialog", "subtitle", L"Quitting saves your progress.", 282,
                                310, 460, 40, clear, ink, 20));
    add_text_button(data, layers, "quit_game_dialog", "yes", L"Quit", 277, 420, 150, 48);
    add_text_button(data, layers, "quit_game_dialog", "no", L"Play on", 437, 420, 150, 48);
    add_text_button(data, layers, "quit_game_dialog", "cancel", L"Cancel", 597, 420, 150, 48);
    add_layout(data, "quit_game_dialog", layers);
}

} // namespace kq::data_generator

/*
 * Builds the 25 cutscene layouts and their animation files from one table, then the continue and
 * skip buttons, the fade-to-black animation and the looping music tones. Each row of the table
 * drives one call of add_cutscene, whose row index picks the background colour. Every cutscene
 * shares the same figure and caption geometry and the same timing constants, so only names, place
 * and caption text differ between them. The music is encoded and stored under "sounds/" in the
 * main archive.
 */
#include "menus/CutsceneData.h"

#include <cstdint>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/system_tools/Utf8.h"

namespace kq::data_generator {

namespace {

// One table row: layout and texture prefix, animation file name, place text for the background
// title and caption text.
struct Cutscene
{
    const char* m_layout;
    // Equal to m_layout except for "cutscene10", whose animation is "cutscene10_en".
    const char* m_animation;
    const wchar_t* m_place;
    const wchar_t* m_caption;
};

const std::vector<Cutscene>& cutscenes()
{
    // Built on the first call and shared by every later call, so the loop in add_cutscenes can
    // call cutscenes() repeatedly without rebuilding it.
    static const std::vector<Cutscene> table = {
        {"cutscene1", "cutscene1", L"City street", L"Night in the city: Tova Merel finds the Quorin Vault open"},
        {"cutscene2", "cutscene2", L"Terminal", L"At the terminal, a note signed Ferrandi"},
        {"cutscene3", "cutscene3", L"Study", L"In the study, a drawing of the grail"},
        {"cutscene4", "cutscene4", L"City street", L"Back on the street, someone follows Tova"},
        {"cutscene5", "cutscene5", L"Old house", L"The Quorins' old house gives up its map"},
        {"cutscene6", "cutscene6", L"Airfield", L"The airfield: a flight to Halvardo's country"},
        {"cutscene7", "cutscene7", L"Airfield", L"Halvardo's painting points to the south"},
        {"cutscene8", "cutscene8", L"Forest", L"Through the forest towards Colombia"},
        {"cutscene9", "cutscene9", L"Colombia", L"The river camp in Colombia"},
        {"cutscene10", "cutscene10_en", L"Jungle ruins", L"In the jungle ruins, a letter from England"},
        {"cutscene10_1", "cutscene10_1", L"River boat", L"A boat waits to take Tova to England"},
        {"cutscene11", "cutscene11", L"London", L"Arriving in London: Tessaline's message"},
        {"cutscene12", "cutscene12", L"Tessaline's rooms", L"Tessaline's rooms, turned over in the night"},
        {"cutscene13", "cutscene13", L"Forest oak", L"Pelmarin's letter under the old oak"},
        {"cutscene14", "cutscene14", L"Castle by night", L"The castle stands dark above the town"},
        {"cutscene15", "cutscene15", L"Train station", L"The night train to the north"},
        {"cutscene16", "cutscene16", L"Castle hall", L"Behind the castle hall, a hidden stair"},
        {"cutscene17", "cutscene17", L"Castle vault", L"Roslin's seal on the castle chest"},
        {"cutscene18", "cutscene18", L"Castle vault", L"The chest holds a chart of the sea"},
        {"cutscene19", "cutscene19", L"Harbour", L"The yacht sails for Malta"},
        {"cutscene20", "cutscene20", L"Harbour in the rain", L"Rain over the Hospitallers' harbour"},
        {"cutscene21", "cutscene21", L"Island fortress", L"Night on the island fortress"},
        {"cutscene22", "cutscene22", L"Coast", L"The coast at dawn"},
        {"cutscene23", "cutscene23", L"Airfield", L"The Vault's treasure found at last"},
        {"cutscene24", "cutscene24", L"Airfield", L"Home again: the Quorin Vault is closed"},
    };
    return table;
}

constexpr int32_t figure_width = 240;
constexpr int32_t figure_height = 120;
constexpr int32_t figure_y = 120;
constexpr int32_t caption_x = 32;
constexpr int32_t caption_y = 600;
constexpr int32_t caption_width = 960;
constexpr int32_t caption_height = 60;
// Time of the "default_end" marker and of the figure's last move; animation_length keeps every
// track running another 0.5 s past it.
constexpr float end_marker = 3.0f;
constexpr float animation_length = 3.5f;

// A dusk colour of its own for each cutscene, so neighbours tell apart.
Rgb ground_of(size_t index)
{
    // Shift stays in 0..59, so red spans 30..89, green 44..73 and blue 61..90, all within uint8_t.
    // Index 0 gives (30, 44, 90); index 1 gives shift 37 and (67, 62, 72); index 2 gives shift 14
    // and (44, 51, 83).
    const uint8_t shift = uint8_t((index * 37) % 60);
    return {uint8_t(30 + shift), uint8_t(44 + shift / 2), uint8_t(90 - shift / 2)};
}

void add_cutscene(DataSet& data, const Cutscene& cutscene, size_t index)
{
    const std::string name = cutscene.m_layout;
    // The background's text is the layout name, a dash and the place, for example "cutscene2 -
    // Terminal".
    const std::wstring title = system_tools::from_utf8(name) + L" - " + cutscene.m_place;
    LayoutLayer background = {"background", name + "_background.png", 0, 0, 1024, 768};
    // The background texture is generated at full design size, so it maps 1:1 onto the layer.
    add_layout_texture(data, background.m_texture, title_png(1024, 768, ground_of(index), {220, 224, 236}, title, 40));
    const LayoutLayer figure =
        text_layer(data, name, "figure", L"Tova Merel", 0, figure_y, figure_width, figure_height, {214, 170, 60},
                   {40, 28, 16}, 30);
    const LayoutLayer caption = text_layer(data, name, "caption", cutscene.m_caption, caption_x, caption_y,
                                           caption_width, caption_height, {16, 16, 24}, {240, 226, 190}, 24);
    add_layout(data, name, {background, figure, caption});

    // The figure crosses the scene, resting from 0.8 s to 1.2 s; the caption
    // fades in during the first second.
    base_game::Animation animation;
    // Keyed at 0 and at animation_length without moving, so the background track spans the whole
    // animation.
    animation.m_tracks.push_back(posed_track("background", 1024, 768, {{0.0f, 0.0f, 0.0f}, {animation_length, 0.0f, 0.0f}}));
    const float y = float(figure_y);
    // Moves from x = 40 to 300 by 0.8 s, holds until 1.2 s, reaches 744 at the end marker and
    // holds there; 744 + 240 = 984 keeps the plate inside the 1024-wide area.
    animation.m_tracks.push_back(posed_track("figure", figure_width, figure_height,
                                             {{0.0f, 40.0f, y},
                                              {0.8f, 300.0f, y},
                                              {1.2f, 300.0f, y},
                                              {end_marker, 744.0f, y},
                                              {animation_length, 744.0f, y}}));
    const float cx = float(caption_x);
    const float cy = float(caption_y);
    // Hidden at 0 s, shown from 0.2 s while its fourth value rises from 0 to 1 by 0.8 s, then held
    // to the end.
    animation.m_tracks.push_back(posed_track("caption", caption_width, caption_height,
                                             {{0.0f, cx, cy, 0.0f, false},
                                              {0.2f, cx, cy, 0.0f, true},
                                              {0.8f, cx, cy, 1.0f, true},
                                              {animation_length, cx, cy, 1.0f, true}}));
    // The marker time must match the figure's last moving key, which also uses end_marker.
    animation.add_marker(end_marker, "default_end");
    add_animation_file(data, cutscene.m_animation, animation);
}

void add_buttons(DataSet& data)
{
    LayoutLayers continue_button;
    // The continue and skip buttons share one place and size but go into separate layouts, so each
    // can be shown on its own.
    add_text_button(data, continue_button, "cutscene", "continue", L"Continue", 824, 690, 160, 48);
    add_layout(data, "continue_button", continue_button);
    LayoutLayers skip;
    add_text_button(data, skip, "cutscene", "skip_it", L"Skip", 824, 690, 160, 48);
    add_layout(data, "skip_it_cutscene", skip);
}

void add_fade(DataSet& data)
{
    base_game::Animation fade;
    // Single track whose fourth value goes from 1 at 0 s to 0 at 1 s.
    fade.m_tracks.push_back(posed_track("control", 1024, 768, {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}));
    add_animation_file(data, "fade_to_black", fade);
}

// Just intonation over 110 Hz (A, C sharp and E of one major chord, the
// right channel a fifth above): any two tracks sound well together. Whole
// periods in 4 s, so each loops without a seam.
void add_music(DataSet& data)
{
    // Each tone: file name, 22050 Hz, two channels, 16 bits, 4 s, base frequency, looping.
    const std::vector<ToneLayout> music = {
        {"cutscene_0.ogg", 22050, 2, 16, 4.0, 220.0, true},
        {"cutscene_1.ogg", 22050, 2, 16, 4.0, 165.0, true},
        {"street_0.ogg", 22050, 2, 16, 4.0, 110.0, true},
        {"airfield_0.ogg", 22050, 2, 16, 4.0, 137.5, true},
        {"train_station_0.ogg", 22050, 2, 16, 4.0, 165.0, true},
        {"room_0.ogg", 22050, 2, 16, 4.0, 220.0, true},
        {"forest_0.ogg", 22050, 2, 16, 4.0, 275.0, true},
        {"colombia_0.ogg", 22050, 2, 16, 4.0, 330.0, true},
        {"castle_night_0.ogg", 22050, 2, 16, 4.0, 110.0, true},
        {"sea_0.ogg", 22050, 2, 16, 4.0, 137.5, true},
        {"sea_1.ogg", 22050, 2, 16, 4.0, 275.0, true},
        {"rain_0.ogg", 22050, 2, 16, 4.0, 220.0, true},
    };
    for (const ToneLayout& tone : music) {
        // Stored under "sounds/" plus the file name in the main archive.
        data.add_archive_entry(main_archive, std::string("sounds/") + tone.m_name, encode_ogg_vorbis(tone));
    }
}

} // namespace

void add_cutscenes(DataSet& data)
{
    // The index is passed on so that ground_of gives each cutscene its own colour.
    for (size_t index = 0; index < cutscenes().size(); ++index) {
        add_cutscene(data, cutscenes()[index], index);
    }
    add_buttons(data);
    add_fade(data);
    add_music(data);
}

} // namespace kq::data_generator

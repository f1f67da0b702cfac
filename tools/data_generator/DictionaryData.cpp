#include "DictionaryData.h"

#include "scenes/ColombiaCoastData.h"

#include "Ucs2.h"
#include "minigames/DifferencesData.h"
#include "minigames/PaintingData.h"
#include "minigames/PhotosLevelData.h"
#include "scenes/CastleForestMaltaData.h"
#include "scenes/GarageData.h"
#include "scenes/LA1LondonData.h"
#include "scenes/SceneContent.h"
#include "scenes/TerminalData.h"
#include "scenes/UnderwaterData.h"
#include "scenes/YachtData.h"

namespace kq::data_generator {

namespace {

struct DictionaryText
{
    const wchar_t* key;
    const wchar_t* one;
    const wchar_t* many;
};

// The puzzles count their pieces; the demo layout's hidden things.
const DictionaryText texts[] = {
    {L"piece", L"piece", L"pieces"},
    {L"demo_door", L"door", L"doors"},
    {L"demo_lamp", L"lamp", L"lamps"},
    {L"demo_note", L"note", L"notes"},
    // The row of a stand-in level, found by its Done button.
    {L"stand_in_done", L"Done button", L"Done buttons"},
    // The notice of a save that did not reach the disk.
    {L"unsaved_progress_title", L"Your progress was not saved", L"Your progress was not saved"},
    {L"unsaved_progress_reason", L"The disk is full or cannot be written", L"The disk is full or cannot be written"},
    {L"unsaved_progress_goes_on", L"Play on: the game saves again later", L"Play on: the game saves again later"},
    {L"unsaved_progress_ends", L"The game ends when you press OK", L"The game ends when you press OK"},
    // Notices of saved files that could not be read and were set aside.
    {L"notice_players_rebuilt", L"The list of players could not be read and was made again.",
     L"The list of players could not be read and was made again."},
    {L"notice_profile_reset", L"A saved game could not be read; that player starts anew.",
     L"A saved game could not be read; that player starts anew."},
    {L"notice_options_reset", L"The settings could not be read; the defaults are used.",
     L"The settings could not be read; the defaults are used."},
};

} // namespace

void add_dictionary(DataSet& data)
{
    std::wstring text;
    for (const DictionaryText& entry : texts) {
        text += std::wstring(L"<") + entry.key + L">\r\n" + entry.one + L"\r\n" + entry.many + L"\r\n";
    }
    // Things found in more than one level keep one entry: the Terminal's, in three forms.
    const std::wstring terminal = terminal_dictionary();
    for (const DifferencesText& entry : differences_dictionary()) {
        if (terminal.find(L"-" + entry.key + L"-\r\n") == std::wstring::npos) {
            text += L"<" + entry.key + L">\r\n" + entry.one + L"\r\n" + entry.many + L"\r\n";
        }
    }
    for (const PaintingText& entry : painting_dictionary()) {
        if (terminal.find(L"-" + entry.key + L"-\r\n") == std::wstring::npos) {
            text += L"<" + entry.key + L">\r\n" + entry.one + L"\r\n" + entry.many + L"\r\n";
        }
    }
    for (const std::string& name : photo_object_names()) {
        const std::wstring key(name.begin(), name.end());
        if (terminal.find(L"-" + key + L"-\r\n") == std::wstring::npos &&
            text.find(L"<" + key + L">\r\n") == std::wstring::npos) {
            text += L"<" + key + L">\r\n" + key + L"\r\n" + key + L"s\r\n";
        }
    }
    text += terminal;
    append_castle_forest_malta_dictionary(text);
    append_la1_london_dictionary(text);
    append_colombia_coast_dictionary(text);
    // The scenes' own words, each key once.
    append_scene_dictionary(text, garage_scene_content());
    append_scene_dictionary(text, underwater_scene_content());
    append_scene_dictionary(text, yacht_scene_content());
    text += L"<resource_end>";
    data.add_file("data/en_rd/resources/resources.dictionary", ucs2(text));
}

} // namespace kq::data_generator

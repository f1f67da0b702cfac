/*
 * Entry point of the generator. It sets up the locale and picks the output root: the first
 * argument, or else the program's own folder. It then builds one DataSet by calling each add_*
 * step in a fixed sequence and writes the set out at the end. Any exception from any step ends the
 * run with a message on stderr and exit code 1, before anything is written.
 */
#include <cstdio>
#include <exception>

#include <boost/filesystem/path.hpp>

#include "AnimationData.h"
#include "AtlasData.h"
#include "CursorData.h"
#include "DataSet.h"
#include "DictionaryData.h"
#include "EffectData.h"
#include "FontData.h"
#include "LayoutData.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "flow/ChapterScriptData.h"
#include "flow/TransitionData.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/system_tools/Locale.h"
#include "kq/system_tools/Utf8.h"
#include "levels/HOLevelData.h"
#include "levels/LevelMenuData.h"
#include "levels/PhotosData.h"
#include "menus/ChapterMapData.h"
#include "menus/CutsceneData.h"
#include "menus/HelpScreenData.h"
#include "menus/IntroScreenData.h"
#include "menus/JournalData.h"
#include "menus/MenuData.h"
#include "menus/MenuScreensData.h"
#include "menus/OptionsProfilesData.h"
#include "menus/OutcomeScreenData.h"
#include "minigames/DNAData.h"
#include "minigames/DifferencesData.h"
#include "minigames/FifteenData.h"
#include "minigames/LeatherBackData.h"
#include "minigames/PaintingData.h"
#include "minigames/PaperPuzzlesData.h"
#include "minigames/PhotosLevelData.h"
#include "minigames/StatueData.h"
#include "scenes/CastleForestMaltaData.h"
#include "scenes/ColombiaCoastData.h"
#include "scenes/GarageData.h"
#include "scenes/LA1LondonData.h"
#include "scenes/SceneContent.h"
#include "scenes/TerminalData.h"
#include "scenes/UnderwaterData.h"
#include "scenes/YachtData.h"

// Writes the sample data set into the given folder (by default the folder of
// this program, which is where the game looks for it).
int main(int argc, char** argv)
{
    // This runs before any path or text is built.
    kq::system_tools::set_up_locale();
    // argv[1] is used as given, and any further arguments are ignored. The executable folder comes
    // back in a wide form and is converted to UTF-8 for the boost path.
    const boost::filesystem::path root =
        argc > 1 ? boost::filesystem::path(argv[1])
                 : boost::filesystem::path(kq::system_tools::to_utf8(kq::file_system_pc::executable_folder()));
    try {
        // root is passed only to write, so the add_* steps below only fill the set and never see
        // the output folder.
        kq::data_generator::DataSet data;
        kq::data_generator::add_resource_folders(data);
        kq::data_generator::add_default_options(data);
        kq::data_generator::add_textures(data);
        kq::data_generator::add_user_interface_atlas(data);
        kq::data_generator::add_effects(data);
        kq::data_generator::add_fonts(data);
        kq::data_generator::add_dictionary(data);
        kq::data_generator::add_cursors(data);
        kq::data_generator::add_sounds(data);
        kq::data_generator::add_animations(data);
        kq::data_generator::add_layouts(data);
        kq::data_generator::add_transitions(data);
        kq::data_generator::add_outcome_screens(data);
        kq::data_generator::add_menus(data);
        kq::data_generator::add_main_menu_screens(data);
        kq::data_generator::add_options_and_profiles(data);
        kq::data_generator::add_help_screens(data);
        kq::data_generator::add_splash_pictures(data);
        kq::data_generator::add_intro_screen(data);
        kq::data_generator::add_chapter_stand_ins(data);
        kq::data_generator::add_chapter_maps(data);
        kq::data_generator::add_cutscenes(data);
        kq::data_generator::add_journal(data);
        kq::data_generator::add_chapter_segment_sizes(data);
        kq::data_generator::add_level_menu(data);
        kq::data_generator::add_hidden_object_level_data(data);
        kq::data_generator::add_statue_level(data);
        kq::data_generator::add_fifteen_level(data);
        kq::data_generator::add_differences(data);
        kq::data_generator::add_leather_back(data);
        kq::data_generator::add_dna_levels(data);
        // Some scenes are added through add_scene_content with a description returned by their
        // *_scene_content() function, while others have their own add function.
        kq::data_generator::add_scene_content(data, kq::data_generator::terminal_scene_content());
        kq::data_generator::add_castle_forest_malta_scenes(data);
        kq::data_generator::add_la1_london_scenes(data);
        kq::data_generator::add_scene_content(data, kq::data_generator::garage_scene_content());
        kq::data_generator::add_scene_content(data, kq::data_generator::underwater_scene_content());
        kq::data_generator::add_scene_content(data, kq::data_generator::yacht_scene_content());
        kq::data_generator::add_photos_data(data);
        kq::data_generator::add_photos_levels(data);
        kq::data_generator::add_round_level(data);
        kq::data_generator::add_yacht_minigame(data);
        kq::data_generator::add_letter_level(data);
        kq::data_generator::add_paintings(data);
        kq::data_generator::add_colombia_coast_scenes(data);
        // Last: the "default" segment counts the entries made before it.
        kq::data_generator::add_segment_sizes(data);
        // This is reached only when every step above has returned normally. If any one of them
        // throws, write is skipped entirely.
        data.write(root);
    } catch (const std::exception& e) {
        // The exception's message goes to stderr, prefixed with the tool's name, and the run exits
        // with 1.
        std::fprintf(stderr, "data_generator: %s\n", e.what());
        return 1;
    } catch (...) {
        // Exceptions that do not derive from std::exception get a fixed message but the same exit
        // code.
        std::fprintf(stderr, "data_generator: failed\n");
        return 1;
    }
    // Zero is returned only after write has returned.
    return 0;
}

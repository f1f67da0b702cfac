/*
 * Tests ResourcePathManager, which maps a resource type name to a folder Url and, for a
 * ResourceID, appends the checked resource name to that folder. game_paths builds the default
 * table from an executable folder and a per-user folder. The tests trace which types go to the zip
 * archive, which go under the executable folder and which go under the user folder, and how
 * slashes in names are normalised. A kq::Exception naming ResourcePathManager::Path is expected
 * for types without a folder and for refused names. A separate writable table covers the two font
 * types.
 */
#include <gtest/gtest.h>

#include <string>

#include "kq/Exception.h"
#include "kq/resource_manager/ResourcePathManager.h"

using kq::file_system::Url;
using kq::low_level_logic::NamedId;
using kq::resource_manager::ResourceID;
using kq::resource_manager::ResourcePathManager;

namespace {

const std::wstring exe = L"/opt/tova merel/bin/";
const std::wstring user = L"/home/u/.local/share/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";

// Builds a manager with only the default folders; each test gets its own copy, so changes made in
// one test never reach another.
ResourcePathManager game_paths()
{
    ResourcePathManager paths;
    paths.add_default_folders(exe, user);
    return paths;
}

// Runs call and requires it to throw kq::Exception; returning normally records a failure without
// aborting, so the loops keep checking the remaining inputs. An exception of any other type
// escapes and fails the test.
template <class Call>
void expect_path_exception(Call call, const std::string& what)
{
    try {
        call();
        ADD_FAILURE() << "no exception for " << what;
    } catch (const kq::Exception& e) {
        // ASSERT here returns only from this helper, so the read of argument index 2 is skipped
        // when the count is not 3.
        ASSERT_EQ(e.message().m_count, 3) << what;
        EXPECT_EQ(e.message().m_arguments[2].m_text, "ResourcePathManager::Path") << what;
    }
}

} // namespace

TEST(ResourcePathManager, FolderTable)
{
    const ResourcePathManager paths = game_paths();
    // Every default type with its expected folder; the size check that follows makes an extra or
    // missing default type fail as well.
    const std::pair<const char*, std::wstring> table[] = {
        {"rt_texture", L"zip://en_rd/textures"},
        {"rt_pixel_shader", L"zip://shaders"},
        {"rt_vertex_shader", L"zip://shaders"},
        {"rt_material", L"zip://materials"},
        {"rt_effect", L"zip://effects"},
        {"rt_segment", L"zip://en_rd/segments"},
        {"rt_marker", L"zip://en_rd/markers"},
        {"rt_true_type_font", L"zip://fonts"},
        {"rt_font_texture", L"zip://fonts"},
        {"rt_selection_mask", L"zip://en_rd/textures"},
        {"rt_level_desc", L"zip://en_rd/level_descs"},
        {"rt_sound_2d", L"zip://sounds"},
        {"rt_streamed_sound_2d", L"zip://sounds"},
        {"rt_sound_3d", L"zip://sounds"},
        {"rt_streamed_sound_3d", L"zip://sounds"},
        {"rt_layered_animation", L"file:///opt/tova merel/bin/data/animations"},
        {"rt_dictionary_source", L"file:///opt/tova merel/bin/data/en_rd/resources"},
        {"rt_cursor", L"file:///opt/tova merel/bin/data/cursors"},
        {"rt_default_options", L"file:///opt/tova merel/bin"},
        {"rt_logo", L"file:///opt/tova merel/bin/screenbranding"},
        {"rt_profile", L"file://" + user},
        {"rt_profiles_manager", L"file://" + user},
        {"rt_options", L"file://" + user},
    };
    EXPECT_EQ(paths.folders().size(), std::size(table));
    for (const auto& [type, folder] : table) {
        // A bare type gives the folder itself: the executable folder's trailing slash is neither
        // doubled when data/animations is joined nor kept for rt_default_options, and the space
        // stays unescaped.
        EXPECT_EQ(paths.Path(NamedId(type)).text(), folder) << type;
    }
    // Ordered by the type names.
    EXPECT_EQ(paths.folders().begin()->first.name(), "rt_cursor");
    // Of the 23 type names, rt_cursor sorts first and rt_vertex_shader last.
    EXPECT_EQ(paths.folders().rbegin()->first.name(), "rt_vertex_shader");
}

TEST(ResourcePathManager, FilePaths)
{
    const ResourcePathManager paths = game_paths();
    const struct
    {
        ResourceID id;
        std::wstring url;
    } cases[] = {
        {ResourceID("rt_material", "ui_textured_2d.rm", 0), L"zip://materials/ui_textured_2d.rm"},
        {ResourceID("rt_material", "/lead.rm", 0), L"zip://materials/lead.rm"},
        {ResourceID("rt_material", "trail/", 0), L"zip://materials/trail"},
        {ResourceID("rt_texture", "sub//x.png", 3), L"zip://en_rd/textures/sub/x.png"},
        {ResourceID("rt_options", "config.dat", 0), L"file://" + user + L"/config.dat"},
        {ResourceID("rt_default_options", "config.dat", 0), L"file:///opt/tova merel/bin/config.dat"},
        {ResourceID("rt_layered_animation", "menu_numbers", 0),
         L"file:///opt/tova merel/bin/data/animations/menu_numbers"},
    };
    for (const auto& c : cases) {
        const Url url = paths.Path(c.id);
        EXPECT_EQ(url.text(), c.url) << c.id.m_name;
    }
    EXPECT_EQ(paths.Path(ResourceID("rt_options", "config.dat", 0)).path(), user + L"/config.dat");
}

TEST(ResourcePathManager, EarlierFolderWins)
{
    // An entry set before add_default_folders is kept, so the defaults fill only types that have
    // none. The custom folder loses its trailing slash, and rt_selection_mask keeps the default
    // textures folder.
    ResourcePathManager paths;
    paths.folders()["rt_texture"] = Url(L"file:///mine/textures/");
    paths.add_default_folders(exe, user);
    EXPECT_EQ(paths.Path(NamedId("rt_texture")).text(), L"file:///mine/textures");
    EXPECT_EQ(paths.Path(ResourceID("rt_texture", "a.png", 0)).text(), L"file:///mine/textures/a.png");
    EXPECT_EQ(paths.Path(NamedId("rt_selection_mask")).text(), L"zip://en_rd/textures");
}

TEST(ResourcePathManager, RootGoesInFront)
{
    ResourcePathManager paths;
    paths.folders()["rt_text"] = Url(L"texts");
    paths.root() = Url(L"file:///base/");
    EXPECT_EQ(paths.Path(ResourceID("rt_text", "a.txt", 0)).text(), L"file:///base/texts/a.txt");
    EXPECT_EQ(paths.Path(NamedId("rt_text")).text(), L"file:///base/texts");
}

TEST(ResourcePathManager, TypesWithoutFolderRaise)
{
    const ResourcePathManager paths = game_paths();
    // None of these type names gets a default folder, so both Path overloads must raise rather
    // than produce a Url.
    for (const char* type : {"rt_font", "rt_font_implementation", "rt_png_level_desc", "rt_xml_layered_animation"}) {
        expect_path_exception([&] { paths.Path(ResourceID(type, "x", 0)); }, type);
        expect_path_exception([&] { paths.Path(NamedId(type)); }, type);
    }
}

TEST(ResourcePathManager, RefusedNamesRaiseAndNeverBecomeUrls)
{
    const ResourcePathManager paths = game_paths();
    // The validator's refused names, with lower-case "c:x" added; each must throw from Path before
    // any Url is built.
    const std::string refused[] = {
        "", "..", "../../etc/passwd", "a/../../b", "..\\x", "a\\b", "c:x", "file:///etc/passwd", std::string("a\0b", 3),
    };
    for (const std::string& name : refused) {
        expect_path_exception([&] { paths.Path(ResourceID("rt_options", name, 0)); }, name);
    }
}

// Fonts rendered at run time cannot go into the archive: both font types
// have the per-user folder "fonts" to write and to read first.
TEST(ResourcePathManager, WritableFontFolder)
{
    const ResourcePathManager paths = game_paths();
    // Only the two font types have writable folders: writable_path returns false for other types
    // such as rt_texture and raises the Path exception for a refused name.
    EXPECT_EQ(paths.writable_folders().size(), 2u);
    Url url;
    ASSERT_TRUE(paths.writable_path(ResourceID("rt_true_type_font", "arial_24_bold.ttfd", 0), url));
    EXPECT_EQ(url.text(), L"file://" + user + L"/fonts/arial_24_bold.ttfd");
    ASSERT_TRUE(paths.writable_path(ResourceID("rt_font_texture", "book antiqua_26_regular.png", 0), url));
    EXPECT_EQ(url.text(), L"file://" + user + L"/fonts/book antiqua_26_regular.png");
    EXPECT_FALSE(paths.writable_path(ResourceID("rt_texture", "a.png", 0), url));
    expect_path_exception([&] { paths.writable_path(ResourceID("rt_font_texture", "../a.png", 0), url); }, "..");
}

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <boost/filesystem.hpp>

#include "FakeFontRasterizer.h"
#include "kq/base_game/FontsManager.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using kq::resource_manager::ResourceContextManager;

namespace {

// The sample data beside the test programs with the application's folder
// table and a per-user folder of its own.
class GeneratedFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_exe = kq::file_system_pc::executable_folder();
        auto& file_systems = kq::file_system::FileSystemManager::instance();
        file_systems.register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        file_systems.register_file_system(L"zip",
                                          std::make_shared<kq::file_system_pc::PCZipFileSystem>(m_exe + L"data/"));
        kq::resource_manager::ResourcePathManager paths;
        paths.add_default_folders(m_exe, m_user.path() + L"user");
        boost::filesystem::create_directories(kq::system_tools::to_utf8(m_user.path(L"user")));
        m_streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
        start_run();
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    void start_run()
    {
        auto manager = std::make_shared<ResourceContextManager>(m_streams);
        manager->contexts()["rt_true_type_font"] =
            std::make_shared<kq::render_system::TrueTypeFontResourceContext>(m_streams);
        ResourceContextManager::set_current(manager);
    }

    std::wstring m_exe;
    kq::test::TemporaryFolder m_user;
    std::shared_ptr<kq::resource_manager::GameResourceStreamManager> m_streams;
};

} // namespace

TEST_F(GeneratedFonts, GlyphListIsUcs2Text)
{
    std::ifstream in(kq::system_tools::to_utf8(m_exe + L"data/fonts/base_ttf_glyphs.txt"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u * 95);
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x20\x00\x21\x00\x22\x00", 6));
}

// Every font the game asks for ships in the archive: nothing is rendered.
TEST_F(GeneratedFonts, GameFontsComeFromTheArchive)
{
    auto rasterizer = std::make_shared<kq::base_game::testing::FakeFontRasterizer>();
    kq::base_game::FontsManager fonts(rasterizer, L"file://" + m_exe + L"data/fonts/base_ttf_glyphs.txt");
    const struct
    {
        const char* face;
        int32_t size;
        uint32_t style;
    } requests[] = {{"arial", 24, 2},        {"impact", 24, 2},       {"courier", 15, 2},
                    {"courier", 16, 2},      {"courier", 18, 2},      {"book antiqua", 20, 2},
                    {"book antiqua", 26, 1}, {"book antiqua", 30, 2}};
    // The ends of each script a player may type into a name.
    const std::wstring scripts = L"\u0020\u007e\u00a0\u00ff\u0100\u017f\u0180\u024f\u0386\u03a9\u03ce\u03ff"
                                 L"\u0400\u0416\u044f\u04ff";
    for (const auto& request : requests) {
        const auto font = fonts.true_type_font(request.face, request.size, request.style);
        ASSERT_TRUE(font) << request.face << " " << request.size;
        for (const wchar_t c : scripts) {
            EXPECT_EQ(font->m_glyphs.count(uint16_t(c)), 1u) << request.face << " " << request.size << " " << int(c);
        }
        EXPECT_GT(font->m_height, float(request.size));
        EXPECT_GT(font->text_width(L"Tova"), 0.0f);
    }
    EXPECT_EQ(rasterizer->m_opens, 0);
}

// A font the archive lacks is rendered with FreeType into the per-user
// folder, and a later run reads it from there.
TEST_F(GeneratedFonts, RunTimeFontsGoToTheUserFolder)
{
    kq::base_game::FontsManager fonts(std::make_shared<kq::base_game_pc::FreeTypeFontRasterizer>());
    const auto font = fonts.true_type_font("arial", 13, 1);
    ASSERT_TRUE(font);
    EXPECT_TRUE(boost::filesystem::is_regular_file(kq::system_tools::to_utf8(m_user.path(L"user/fonts/arial_13_regular.ttfd"))));
    EXPECT_TRUE(boost::filesystem::is_regular_file(kq::system_tools::to_utf8(m_user.path(L"user/fonts/arial_13_regular.png"))));

    start_run();
    auto rasterizer = std::make_shared<kq::base_game::testing::FakeFontRasterizer>();
    kq::base_game::FontsManager later(rasterizer, fonts.glyph_list());
    const auto again = later.true_type_font("arial", 13, 1);
    ASSERT_TRUE(again);
    EXPECT_NE(again, font);
    EXPECT_EQ(rasterizer->m_opens, 0);
    EXPECT_EQ(again->m_glyphs.size(), font->m_glyphs.size());
    EXPECT_EQ(again->text_width(L"Quorin"), font->text_width(L"Quorin"));
}

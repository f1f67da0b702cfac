#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "FakeFontRasterizer.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/base_game/FontsManager.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/image/Image.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using kq::resource_manager::ResourceContextManager;

namespace {

// The sample data beside the test programs with the application's folder
// table and a per-user folder of its own; font textures go to a recording
// device.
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
        boost::filesystem::create_directories(kq::system_tools::to_utf8(m_user.path(L"user")));
        m_registry->add_device(&m_device);
        kq::graphics::GraphicsDeviceContext::set_current(m_registry);
        new_process();
    }

    void TearDown() override
    {
        ResourceContextManager::set_current(nullptr);
        kq::graphics::GraphicsDeviceContext::set_current(nullptr);
    }

    // A later run in the same process: the same streams, new contexts.
    void start_run()
    {
        auto manager = std::make_shared<ResourceContextManager>(m_streams);
        manager->contexts()["rt_true_type_font"] =
            std::make_shared<kq::render_system::TrueTypeFontResourceContext>(m_streams);
        manager->contexts()["rt_font_texture"] = std::make_shared<kq::graphics::TextureResourceContext>(m_streams);
        ResourceContextManager::set_current(manager);
    }

    // A later start of the game.
    void new_process()
    {
        kq::resource_manager::ResourcePathManager paths;
        paths.add_default_folders(m_exe, m_user.path() + L"user");
        m_streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
        start_run();
    }

    std::string user_fonts(const std::string& name = "") const
    {
        return kq::system_tools::to_utf8(m_user.path(L"user/fonts/")) + name;
    }

    std::wstring m_exe;
    kq::test::TemporaryFolder m_user;
    std::shared_ptr<kq::resource_manager::GameResourceStreamManager> m_streams;
    kq::test_support::RecordingGraphicsDevice m_device;
    std::shared_ptr<kq::graphics::GraphicsDeviceContext> m_registry =
        std::make_shared<kq::graphics::GraphicsDeviceContext>();
};

std::string archive_file(const std::string& name)
{
    const auto in = kq::file_system::FileSystemManager::instance().open_input(
        kq::file_system::Url(L"zip://fonts/" + kq::system_tools::from_utf8(name)));
    return in ? std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()) : std::string();
}

// What stands at each name of the folder: its kind and, for a file, its bytes.
std::map<std::string, std::string> entries_of(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string& seen = entries[entry.path().filename().string()];
        if (S_ISREG(status.st_mode)) {
            std::ifstream in(entry.path().string(), std::ios::binary);
            seen = "file " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            seen = S_ISDIR(status.st_mode) ? "folder" : S_ISFIFO(status.st_mode) ? "pipe" : "link";
        }
    }
    return entries;
}

} // namespace

// A font of the archive with files of its own in the per-user folder: they
// are read only as a pair that loads; anything else leaves both files to
// the archive. Nothing is rendered and nothing in the folder changes.
TEST_F(GeneratedFonts, APerUserFontIsReadOnlyAsAPairThatLoads)
{
    const std::string description = "courier_15_bold.ttfd";
    const std::string texture = "courier_15_bold.png";
    // Another font that loads, small, to tell the two apart.
    kq::base_game::testing::FakeFontRasterizer fake;
    const kq::base_game::RasterizedFont other = kq::base_game::rasterize_font(fake, L"ab c!", "courier", 9, 2);
    std::ostringstream other_file;
    other.font->save(other_file);
    const std::string other_description = other_file.str();
    std::ostringstream other_picture;
    kq::image::Image::save(other_picture, other.texture);
    const std::string other_texture = other_picture.str();
    kq::render_system::TrueTypeFont archives;
    std::istringstream archives_file(archive_file(description));
    archives.load(archives_file);
    std::ostringstream too_large;
    kq::image::Image::save(too_large, kq::image::Image(2048, 4));

    // An entry: "" for none, "folder", "pipe", "link" (leading nowhere), or a file's bytes.
    const struct
    {
        const char* what;
        std::string description;
        std::string texture;
        bool user_pair;
    } rows[] = {
        {"a pair that loads", other_description, other_texture, true},
        {"a description without its texture", other_description, "", false},
        {"a texture without its description", "", other_texture, false},
        {"a texture of junk", other_description, "not a picture", false},
        {"a texture cut short", other_description, other_texture.substr(0, other_texture.size() / 2), false},
        {"a texture larger than any font's", other_description, too_large.str(), false},
        {"a description of junk", "<not a font/>", other_texture, false},
        {"a folder at the texture", other_description, "folder", false},
        {"a pipe at the texture", other_description, "pipe", false},
        {"a pipe at the description", "pipe", other_texture, false},
        {"a link leading nowhere at the texture", other_description, "link", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        boost::filesystem::remove_all(user_fonts());
        boost::filesystem::create_directories(user_fonts());
        for (const auto& [name, entry] : {std::make_pair(description, row.description),
                                          std::make_pair(texture, row.texture)}) {
            if (entry == "folder") {
                boost::filesystem::create_directory(user_fonts(name));
            } else if (entry == "pipe") {
                ASSERT_EQ(::mkfifo(user_fonts(name).c_str(), 0600), 0);
            } else if (entry == "link") {
                boost::filesystem::create_symlink(m_user.path() + L"nowhere", user_fonts(name));
            } else if (!entry.empty()) {
                std::ofstream(user_fonts(name), std::ios::binary) << entry;
            }
        }
        const auto planted = entries_of(user_fonts());
        new_process();
        auto rasterizer = std::make_shared<kq::base_game::testing::FakeFontRasterizer>();
        kq::base_game::FontsManager fonts(rasterizer, L"file://" + m_exe + L"data/fonts/base_ttf_glyphs.txt");

        const auto font = fonts.true_type_font("courier", 15, 2);
        ASSERT_TRUE(font);
        const auto device_texture =
            std::dynamic_pointer_cast<kq::test_support::RecordingTexture>(fonts.font_texture("courier", 15, 2, 0));
        ASSERT_TRUE(device_texture);
        // The archive's is 1024 x 256, the other font's 64 x 64.
        EXPECT_EQ(device_texture->height(), row.user_pair ? 64u : 256u);
        EXPECT_EQ(font->m_height, row.user_pair ? other.font->m_height : archives.m_height);
        EXPECT_EQ(rasterizer->m_opens, 0);
        EXPECT_EQ(entries_of(user_fonts()), planted);
        EXPECT_FALSE(boost::filesystem::exists(kq::system_tools::to_utf8(m_user.path(L"nowhere"))));
    }
}

// A font the archive lacks whose texture cannot be written (a folder at its
// name) is rendered and serves the run from memory; its description is not
// written, and the next start renders it again.
TEST_F(GeneratedFonts, ARenderedFontWhoseTextureCannotBeWrittenStaysInMemory)
{
    boost::filesystem::create_directories(user_fonts("arial_13_regular.png"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        new_process();
        auto rasterizer = std::make_shared<kq::base_game::testing::FakeFontRasterizer>();
        kq::base_game::FontsManager fonts(rasterizer, L"file://" + m_exe + L"data/fonts/base_ttf_glyphs.txt");
        std::shared_ptr<kq::render_system::TrueTypeFont> font;
        ASSERT_NO_THROW(font = fonts.true_type_font("arial", 13, 1));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->m_height, 13.5f);
        const auto device_texture =
            std::dynamic_pointer_cast<kq::test_support::RecordingTexture>(fonts.font_texture("arial", 13, 1, 0));
        ASSERT_TRUE(device_texture);
        EXPECT_GT(device_texture->pixel(2, 2)[3], 0);
        EXPECT_EQ(rasterizer->m_opens, 1);
        EXPECT_EQ(entries_of(user_fonts()), (std::map<std::string, std::string>{{"arial_13_regular.png", "folder"}}));
    }
}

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

// A font the archive lacks, rendered by an earlier run, whose texture was
// damaged since: the next start renders it again and its new files replace
// the old, so the start after that reads them.
TEST_F(GeneratedFonts, ADamagedRunTimeFontIsRenderedAgainOverItsFiles)
{
    const std::string texture = user_fonts("arial_13_regular.png");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        new_process();
        auto rasterizer = std::make_shared<kq::base_game::testing::FakeFontRasterizer>();
        kq::base_game::FontsManager fonts(rasterizer, L"file://" + m_exe + L"data/fonts/base_ttf_glyphs.txt");
        ASSERT_TRUE(fonts.true_type_font("arial", 13, 1));
        const auto device_texture =
            std::dynamic_pointer_cast<kq::test_support::RecordingTexture>(fonts.font_texture("arial", 13, 1, 0));
        ASSERT_TRUE(device_texture);
        EXPECT_GT(device_texture->pixel(2, 2)[3], 0);
        EXPECT_EQ(rasterizer->m_opens, start == 2 ? 0 : 1);
        if (start == 0) {
            std::ofstream(texture, std::ios::binary | std::ios::trunc) << "damaged";
        }
    }
    EXPECT_NE(entries_of(user_fonts()).at("arial_13_regular.png"), "file damaged");
}

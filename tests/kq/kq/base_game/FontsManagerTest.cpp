/*
 * Tests of FontsManager, where a font missing from storage is rendered once through a fake
 * rasterizer. Its description and PNG texture are written through a fake resource stream manager,
 * and later requests or later runs reuse or load them instead of rendering again. The fixture
 * registers a PC file system so the glyph list on disk can be read, puts a recording device into
 * the graphics device context, and gives a resource context manager the font and texture contexts.
 * start_run rebuilds the manager, the rasterizer and the FontsManager over the same streams, so
 * each call acts as a fresh run that still sees the stored files. Other tests cover glyph list
 * faults, unsafe face names, failing writes, concurrent requests, lock order, the global helpers
 * and read_glyph_list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeFontRasterizer.h"
#include "Ucs2Text.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/base_game/FontsManager.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/image/Image.h"
#include "kq/input_output/unicode/ucs2_conversion.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"

using kq::base_game::FontsManager;
using kq::base_game::testing::FakeFontRasterizer;
using kq::base_game::testing::ucs2;
using kq::render_system::TrueTypeFont;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::testing::FakeResourceStreamManager;

namespace {

// Returns the formatted message of a kq::Exception thrown by action, or "(nothing thrown)" if
// action returns; any other exception type escapes to the test.
std::string message_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kq::Exception& failure) {
        return failure.message().format();
    }
    return "(nothing thrown)";
}

// Resource files in memory with the font and texture contexts, a recording
// device in slot 0, and a glyph list on the disk.
class FontsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kq::file_system::FileSystemManager::instance().register_file_system(
            L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        // The five characters, space included, give the five glyphs the first test counts.
        write_glyph_list(L"ab c!");
        // The device is added first, so it is slot 0, the slot that font_texture is asked for in
        // these tests.
        m_registry->add_device(&m_device);
        kq::graphics::GraphicsDeviceContext::set_current(m_registry);
        start_run();
    }

    void TearDown() override
    {
        // Both globals are cleared so that no later test reaches this fixture's manager or
        // registry after the members are destroyed.
        ResourceContextManager::set_current(nullptr);
        kq::graphics::GraphicsDeviceContext::set_current(nullptr);
    }

    // A new resource context manager over the same files, as a later run has.
    void start_run()
    {
        // m_streams survives every start_run, so files stored in one run are found by the next,
        // while the contexts and their caches are new.
        m_manager = std::make_shared<ResourceContextManager>(m_streams);
        m_manager->contexts()["rt_true_type_font"] =
            std::make_shared<kq::render_system::TrueTypeFontResourceContext>(m_streams);
        m_manager->contexts()["rt_font_texture"] = std::make_shared<kq::graphics::TextureResourceContext>(m_streams);
        ResourceContextManager::set_current(m_manager);
        // A fresh rasterizer for each run means m_opens counts only the renders of the current
        // run.
        m_rasterizer = std::make_shared<FakeFontRasterizer>();
        m_fonts = std::make_shared<FontsManager>(m_rasterizer, glyph_list_url());
    }

    void write_glyph_list(const std::wstring& glyphs) { m_folder.write(L"glyphs.txt", ucs2(glyphs)); }
    kq::file_system::Url glyph_list_url() const { return L"file://" + m_folder.path(L"glyphs.txt"); }

    kq::test::TemporaryFolder m_folder;
    kq::test_support::RecordingGraphicsDevice m_device;
    std::shared_ptr<kq::graphics::GraphicsDeviceContext> m_registry =
        std::make_shared<kq::graphics::GraphicsDeviceContext>();
    std::shared_ptr<FakeResourceStreamManager> m_streams = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<ResourceContextManager> m_manager;
    std::shared_ptr<FakeFontRasterizer> m_rasterizer;
    std::shared_ptr<FontsManager> m_fonts;
};

} // namespace

TEST_F(FontsManagerTest, RendersAMissingFontOnceAndStoresItsFiles)
{
    // Style 2 gives the "_bold" suffix in the stored names.
    const auto font = m_fonts->true_type_font("arial", 10, 2);
    ASSERT_TRUE(font);
    EXPECT_EQ(m_rasterizer->m_opens, 1);
    EXPECT_EQ(m_rasterizer->m_last_face, "arial");
    EXPECT_EQ(font->id().m_name, "arial_10_bold.ttfd");
    EXPECT_EQ(font->m_height, 10.5f);
    EXPECT_EQ(font->m_descent, 2.5f);
    EXPECT_EQ(font->m_space_width, 3.25f);
    ASSERT_EQ(font->m_glyphs.size(), 5u);
    EXPECT_EQ(font->glyph(u'b').m_original_width, 6.5f); // 'b' = 98 measures 4 + 2
    EXPECT_EQ(font->glyph(u'b').m_size_on_texture.width, 8.0f); // ceil(1.5) + 6

    // The same run gets the cached font; the files hold what was rendered.
    EXPECT_EQ(m_fonts->true_type_font("arial", 10, 2), font);
    // The count is still 1, so the second request was served from the cache and not rendered
    // again.
    EXPECT_EQ(m_rasterizer->m_opens, 1);
    ASSERT_TRUE(m_streams->has("rt_font_texture", "arial_10_bold.png"));
    ASSERT_TRUE(m_streams->has("rt_true_type_font", "arial_10_bold.ttfd"));
    std::istringstream png(m_streams->content("rt_font_texture", "arial_10_bold.png"));
    kq::image::Image texture;
    kq::image::Image::load(png, kq::image::it_png, texture);
    EXPECT_EQ(texture.width(), 64);
    EXPECT_EQ(texture.height(), 64);

    // The texture on a device: the first glyph ('a' = 97) covers its row with 97.
    const auto device_texture =
        std::dynamic_pointer_cast<kq::test_support::RecordingTexture>(m_fonts->font_texture("arial", 10, 2, 0));
    ASSERT_TRUE(device_texture);
    EXPECT_EQ(device_texture->width(), 64u);
    EXPECT_EQ(device_texture->pixel(2, 2), (std::array<uint8_t, 4>{255, 255, 255, 97}));
    // The corner lies outside every glyph cell and stays fully transparent.
    EXPECT_EQ(device_texture->pixel(0, 0)[3], 0);
}

TEST_F(FontsManagerTest, LaterRunsLoadWhatWasStored)
{
    const auto first = m_fonts->true_type_font("courier", 12, 1);
    // The new run has empty caches, so the font must be read back from the stored files.
    start_run();
    const auto again = m_fonts->true_type_font("courier", 12, 1);
    ASSERT_TRUE(again);
    // The pointers differ because a new object was loaded, and m_opens of the new rasterizer stays
    // 0 because nothing was rendered.
    EXPECT_NE(again, first);
    EXPECT_EQ(m_rasterizer->m_opens, 0);
    // Equal widths show that the stored metrics survive the round trip.
    EXPECT_EQ(again->text_width(L"ab c!"), first->text_width(L"ab c!"));

    // Styles 0 and 1 are different fonts with different files.
    m_fonts->true_type_font("courier", 12, 0);
    // Style 0 has no stored files under its own name, so it is rendered.
    EXPECT_EQ(m_rasterizer->m_opens, 1);
    EXPECT_TRUE(m_streams->has("rt_true_type_font", "courier_12.ttfd"));
}

TEST_F(FontsManagerTest, DuplicateCharactersKeepTheirLastPlace)
{
    // In "aba", 'a' last appears after 'b', so its cell ends up to the right of the cell of 'b'.
    write_glyph_list(L"aba");
    const auto font = m_fonts->true_type_font("arial", 10, 2);
    EXPECT_GT(font->glyph(u'a').m_texture_top_left.x, font->glyph(u'b').m_texture_top_left.x);
}

TEST_F(FontsManagerTest, GlyphListFaults)
{
    // Without the list every text would ask an empty font for its glyphs.
    m_folder.write(L"glyphs.txt", "");
    // An empty list is refused with a message that names the file.
    const std::string empty = message_of([&] { m_fonts->true_type_font("arial", 10, 2); });
    EXPECT_NE(empty.find("glyphs.txt"), std::string::npos) << empty;

    // The list is removed from the disk, so the next request finds no file at all.
    boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"glyphs.txt")));
    const std::string missing = message_of([&] { m_fonts->true_type_font("arial", 10, 2); });
    EXPECT_NE(missing.find("glyphs.txt"), std::string::npos) << missing;
    // No render and no stored description, so the list is checked before the rasterizer is used.
    EXPECT_EQ(m_rasterizer->m_opens, 0);
    EXPECT_FALSE(m_streams->has("rt_true_type_font", "arial_10_bold.ttfd"));
}

TEST_F(FontsManagerTest, GlyphsThatFitNowhereAreRefused)
{
    // Cells taller than the tallest texture.
    const std::string message = message_of([&] { m_fonts->true_type_font("arial", 1100, 2); });
    // The message names the font by its base name, without an extension.
    EXPECT_NE(message.find("arial_1100_bold"), std::string::npos) << message;
    // No output stream was opened, so the refusal comes before anything is written.
    EXPECT_EQ(m_streams->m_output_opens, 0);
}

TEST_F(FontsManagerTest, FaceNamesThatLeaveTheFolderAreRefusedBeforeRendering)
{
    // The names hold a parent step, a backslash, a drive colon and a rooted parent step.
    for (const char* face : {"../escape", "a\\b", "c:d", "/../up"}) {
        EXPECT_THROW(m_fonts->true_type_font(face, 10, 2), kq::Exception) << face;
    }
    // No render and no write, so each name is refused before rendering starts.
    EXPECT_EQ(m_rasterizer->m_opens, 0);
    EXPECT_EQ(m_streams->m_output_opens, 0);
}

// Neither a texture that cannot be opened nor one whose writes fail ends the
// game: the font serves this run from memory, on every device that asks, and
// no description is stored without its texture, so the next run renders it again.
TEST_F(FontsManagerTest, AFontWhoseTextureCannotBeWrittenServesTheRunFromMemory)
{
    kq::test_support::RecordingGraphicsDevice second_device;
    // A second device shows that a texture kept in memory is still served to every device that
    // asks for it.
    m_registry->add_device(&second_device);
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "the writes fail" : "the texture does not open");
        // New streams on each pass, so nothing stored by the previous pass carries over.
        m_streams = std::make_shared<FakeResourceStreamManager>();
        // On the first pass the texture cannot be opened; on the second pass it opens, but its
        // writes fail.
        m_streams->m_writable = opens;
        m_streams->m_writes_fail = opens;
        start_run();

        std::shared_ptr<TrueTypeFont> font;
        ASSERT_NO_THROW(font = m_fonts->true_type_font("arial", 10, 2));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->id().m_name, "arial_10_bold.ttfd");
        EXPECT_EQ(font->glyph(u'b').m_size_on_texture.width, 8.0f);
        EXPECT_EQ(m_streams->m_output_opens, 1); // the texture only
        EXPECT_FALSE(m_streams->has("rt_true_type_font", "arial_10_bold.ttfd"));
        // The texture that failed is not kept as a stored file either.
        EXPECT_FALSE(m_streams->has("rt_font_texture", "arial_10_bold.png"));

        for (const uint8_t device : {uint8_t(0), uint8_t(1)}) {
            const auto texture = std::dynamic_pointer_cast<kq::test_support::RecordingTexture>(
                m_fonts->font_texture("arial", 10, 2, device));
            ASSERT_TRUE(texture) << int(device);
            EXPECT_EQ(texture->width(), 64u);
            EXPECT_EQ(texture->pixel(2, 2), (std::array<uint8_t, 4>{255, 255, 255, 97}));
            // A repeated request returns the same object, so each device's texture is created
            // once.
            EXPECT_EQ(m_fonts->font_texture("arial", 10, 2, device), texture);
        }
        EXPECT_EQ(m_fonts->true_type_font("arial", 10, 2), font);
        EXPECT_EQ(m_rasterizer->m_opens, 1);

        // With working streams and a new run, the font is rendered again by the new rasterizer,
        // and this time its description is stored.
        m_streams->m_writable = true;
        m_streams->m_writes_fail = false;
        start_run();
        EXPECT_TRUE(m_fonts->true_type_font("arial", 10, 2));
        EXPECT_EQ(m_rasterizer->m_opens, 1);
        EXPECT_TRUE(m_streams->has("rt_true_type_font", "arial_10_bold.ttfd"));
    }
    // second_device is a local, so it is taken out before the registry outlives it.
    m_registry->remove_device(&second_device);
}

TEST_F(FontsManagerTest, ThreadsAskingForOneMissingFontRenderItOnce)
{
    constexpr int thread_count = 6;
    std::vector<std::shared_ptr<TrueTypeFont>> fonts(thread_count);
    std::atomic<int> waiting{thread_count};
    std::vector<std::thread> threads;
    for (int i = 0; i < thread_count; ++i) {
        threads.emplace_back([&, i] {
            // Each thread counts itself in and spins until all six have arrived, so the requests
            // start as close together as possible.
            --waiting;
            while (waiting > 0) {
                std::this_thread::yield();
            }
            // Each thread writes only its own slot of fonts, so the vector needs no lock.
            fonts[size_t(i)] = m_fonts->true_type_font("impact", 14, 2);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(m_rasterizer->m_opens, 1);
    // Two output opens, one texture and one description, show that a single render was stored
    // once.
    EXPECT_EQ(m_streams->m_output_opens, 2); // one texture, one description
    for (const auto& font : fonts) {
        EXPECT_EQ(font, fonts[0]);
    }
}

// The fonts lock comes before the resource lock; taking it the other way
// round could deadlock against a thread that is rendering.
TEST_F(FontsManagerTest, AskingUnderTheResourceLockThrows)
{
    {
        // While this lock is held, a fonts request must throw rather than take the fonts lock in
        // the wrong order.
        kq::resource_manager::ResourceLock lock;
        EXPECT_TRUE(kq::resource_manager::ResourceLock::held_by_this_thread());
        EXPECT_THROW(m_fonts->true_type_font("arial", 10, 2), kq::Exception);
    }
    // The lock is released at the end of its scope, and after that the same request succeeds.
    EXPECT_FALSE(kq::resource_manager::ResourceLock::held_by_this_thread());
    EXPECT_TRUE(m_fonts->true_type_font("arial", 10, 2));
}

TEST_F(FontsManagerTest, GlobalManagerAndHelpers)
{
    // The global is reset at the end of the test, so no later test holds m_fonts through it.
    kq::render_system::BaseFontsManager::set_current(m_fonts);
    EXPECT_EQ(kq::render_system::BaseFontsManager::current(), m_fonts);
    // The free helper returns the same cached font as the member call.
    const auto font = kq::render_system::get_true_type_font(*m_fonts, "arial", 10, 2);
    EXPECT_EQ(font, m_fonts->true_type_font("arial", 10, 2));
    EXPECT_TRUE(kq::render_system::get_font_texture(*m_fonts, "arial", 10, 2, 0));
    // Never renders: a font not asked for has no texture.
    EXPECT_FALSE(kq::render_system::get_font_texture(*m_fonts, "arial", 11, 2, 0));
    kq::render_system::BaseFontsManager::set_current(nullptr);
}

// Every unit of the file is a character: the byte-order mark and line
// breaks too; a trailing odd byte is not.
TEST(GlyphList, ReadsEveryUnitOfTheFile)
{
    kq::test::TemporaryFolder folder;
    // The trailing "x" adds a single odd byte after the UCS-2 text.
    folder.write(L"list.txt", ucs2(L"\uFEFFab\r\n\u20AC") + "x");
    std::wifstream in;
    // The facet decodes two-byte units, and the locale takes ownership of the facet it is given.
    // The stream is imbued before it is opened.
    in.imbue(std::locale(std::locale::classic(), new kq::input_output::unicode::ucs2_conversion));
    // Binary mode lets the CR LF bytes reach the facet unchanged.
    in.open(kq::system_tools::to_utf8(folder.path(L"list.txt")), std::ios::binary);
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(kq::base_game::read_glyph_list(in), L"\uFEFFab\r\n\u20AC");
}

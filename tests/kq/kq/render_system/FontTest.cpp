/*
 * Tests loading bitmap fonts and their character tables through the fixture's resource manager.
 * SetUp builds an effect, a material, a 95-cell character table and a font in code. It saves each
 * one through its own save into the in-memory streams, then uncaches the table so later loads read
 * every part back from text. The tests check three things: each font request yields a separate
 * Font sharing one table and one material; tables load as stored and are shared; and a missing
 * file, or the stored font asked for under an id ending in 7 instead of 0, throws kq::Exception.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RenderSystemFixture.h"
#include "kq/Exception.h"
#include "kq/image/Color4.h"
#include "kq/render_system/Font.h"
#include "kq/render_system/FontImplementation.h"

using kq::render_system::Font;
using kq::render_system::FontImplementation;
using kq::resource_manager::ResourceID;
using render_system_fixture::RenderSystemFixture;

namespace {

// Stores the four files before every test; m_font_file keeps the font's saved text for size checks
// and for putting the file back.
class FontTest : public RenderSystemFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it registers the device and the resource contexts and
        // stores the shader and texture files that ui_pass and texture() load.
        RenderSystemFixture::SetUp();
        kq::render_system::Effect effect;
        effect.m_passes.push_back(ui_pass());
        store_effect("ui.fx", effect);
        kq::render_system::Material material;
        // The effect is fetched back through the manager, so the material holds the loaded
        // resource with the id store_effect gave it.
        material.effects["default"] = get<kq::render_system::Effect>("rt_effect", "ui.fx");
        store_material("font.rm", material);

        // A table of the 95 printable characters, one 8x16 cell each.
        FontImplementation table;
        table.set_id(ResourceID("rt_font_implementation", "print.fi", 0));
        table.m_characters.resize(95);
        // Cell i spans x from 8i to 8i + 8 and y from 0 to 16; the last cell, i = 94, starts at
        // 752.
        for (size_t i = 0; i < table.m_characters.size(); ++i) {
            table.m_characters[i].m_left_upper_corner = {float(8 * i), 0.0f};
            table.m_characters[i].m_right_bottom_corner = {float(8 * i + 8), 16.0f};
        }
        table.m_scale = {0.5f, 2.0f};
        table.m_font_height = 16;
        std::ostringstream table_file;
        // Saved to text and put under the same name as its id, so a later get reads this file.
        table.save(table_file);
        m_streams->put("rt_font_implementation", "print.fi", table_file.str());

        // Built on the fixture's device; the first test checks that the loaded copy's
        // text_primitive still points at m_device.
        Font font(&m_device);
        font.set_id(ResourceID("rt_font", "print.font", 0));
        font.material_instance =
            std::make_shared<kq::render_system::MaterialInstance>(get<kq::render_system::Material>("rt_material", "font.rm"));
        font.material_instance->context->textures[0] = texture("atlas.png");
        // Fetching the table here caches it in the manager; the uncache below drops that entry so
        // the tests load the table from its file.
        font.implementation = get<FontImplementation>("rt_font_implementation", "print.fi");
        font.m_space_interval = 4;
        font.m_horizontal_interval = -1;
        std::ostringstream font_file;
        font.save(font_file);
        m_font_file = font_file.str();
        m_streams->put("rt_font", "print.font", m_font_file);
        // Loaded again below from the files alone.
        m_manager->uncache(ResourceID("rt_font_implementation", "print.fi", 0));
    }

    // The font file's text; a loaded Font reports its length as size().
    std::string m_font_file;
};

} // namespace

TEST_F(FontTest, EveryRequestGetsItsOwnCopyOverSharedTableAndMaterial)
{
    // Two requests for the same id: EXPECT_NE shows each yields its own Font, while the table and
    // material compare as the same pointers.
    const auto first = get<Font>("rt_font", "print.font");
    const auto second = get<Font>("rt_font", "print.font");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->id(), ResourceID("rt_font", "print.font", 0));
    EXPECT_EQ(first->size(), m_font_file.size());
    EXPECT_EQ(first->implementation, second->implementation);
    EXPECT_EQ(first->material_instance->material, second->material_instance->material);
    EXPECT_EQ(first->material_instance->context->textures[0], texture("atlas.png"));
    EXPECT_EQ(first->m_space_interval, 4);
    EXPECT_EQ(first->m_horizontal_interval, -1);
    EXPECT_EQ(first->text_primitive.device(), &m_device);

    // Turning the first copy red leaves green at 1 in the second copy and in a third fresh one, so
    // each copy owns its material context.
    first->material_instance->context->color = kq::image::Color4<float>(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(second->material_instance->context->color.g, 1.0f);
    EXPECT_FLOAT_EQ(get<Font>("rt_font", "print.font")->material_instance->context->color.g, 1.0f);
}

TEST_F(FontTest, CharacterTablesLoadAsStoredAndAreShared)
{
    const auto table = get<FontImplementation>("rt_font_implementation", "print.fi");
    ASSERT_TRUE(table);
    // Unlike fonts, a second table request returns the very same pointer.
    EXPECT_EQ(get<FontImplementation>("rt_font_implementation", "print.fi"), table);
    ASSERT_EQ(table->m_characters.size(), 95u);
    EXPECT_FLOAT_EQ(table->m_characters[94].m_left_upper_corner.x, 752.0f);
    EXPECT_FLOAT_EQ(table->m_characters[94].m_right_bottom_corner.y, 16.0f);
    EXPECT_FLOAT_EQ(table->m_scale.y, 2.0f);
    EXPECT_EQ(table->m_font_height, 16);
    // A default table has 256 entries, so the 95 read above come from the file and not from the
    // default.
    EXPECT_EQ(FontImplementation().m_characters.size(), 256u);
}

TEST_F(FontTest, MissingFilesAndDevicesAreRefused)
{
    // Neither file was ever stored.
    EXPECT_THROW(get<Font>("rt_font", "absent.font"), kq::Exception);
    EXPECT_THROW(get<FontImplementation>("rt_font_implementation", "absent.fi"), kq::Exception);
    // The font file is put back, so the id's last field, 7 instead of 0, is the only difference
    // from a request that loads.
    m_streams->put("rt_font", "print.font", m_font_file);
    EXPECT_THROW(m_manager->get_resource(ResourceID("rt_font", "print.font", 7)), kq::Exception);
}

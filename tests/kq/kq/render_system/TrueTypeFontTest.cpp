#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

using kq::render_system::TrueTypeFont;
using kq::render_system::TrueTypeGlyph;
using kq::resource_manager::ResourceID;

namespace {

TrueTypeGlyph glyph(float advance, float u = 0.0f)
{
    TrueTypeGlyph result;
    result.m_texture_top_left = {u, 0.25f};
    result.m_texture_bottom_right = {u + 0.125f, 0.5f};
    result.m_size_on_texture = {9.0f, 21.0f};
    result.m_original_width = advance;
    return result;
}

// Glyphs for the tab (the lowest), space, 'a' and 'b'.
TrueTypeFont sample_font()
{
    TrueTypeFont font;
    font.m_glyphs[u'a'] = glyph(7.25f, 0.5f);
    font.m_glyphs[u'b'] = glyph(8.5f);
    font.m_glyphs[u' '] = glyph(100.0f);
    font.m_glyphs[u'\t'] = glyph(3.0f);
    font.m_height = 21.5f;
    font.m_ascent = 17.25f;
    font.m_descent = 4.25f;
    font.m_line_spacing = 21.5f;
    font.m_space_width = 5.5f;
    return font;
}

} // namespace

TEST(TrueTypeFont, FileNamesByStyle)
{
    struct Case
    {
        uint32_t style;
        const char* base;
    };
    const Case cases[] = {
        {0, "arial_24"},        {1, "arial_24_regular"},          {2, "arial_24_bold"},
        {3, "arial_24_regular_bold"}, {4, "arial_24_italic"},     {6, "arial_24_bold_italic"},
        {7, "arial_24_regular_bold_italic"}, {8, "arial_24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kq::render_system::true_type_font_file_name("arial", 24, c.style), std::string(c.base) + ".ttfd");
        EXPECT_EQ(kq::render_system::font_texture_file_name("arial", 24, c.style), std::string(c.base) + ".png");
    }
    EXPECT_EQ(kq::render_system::true_type_font_file_name("book antiqua", -3, 2), "book antiqua_-3_bold.ttfd");
}

TEST(TrueTypeFont, TextWidth)
{
    const TrueTypeFont font = sample_font();
    struct Case
    {
        std::wstring text;
        float width;
    };
    const Case cases[] = {
        {L"", 0.0f},
        {L"a", 7.25f},
        {L"a b", 7.25f + 5.5f + 8.5f},  // the space's own glyph is never used
        {L"  ", 11.0f},
        {L"z", 3.0f},                   // missing: the lowest-coded glyph
        {L"a\nb", 7.25f + 3.0f + 8.5f}, // a line break is measured like any character
        {L"\U0001F600", 6.0f},          // two surrogate units, both missing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.text_width(c.text), c.width) << kq::system_tools::to_utf8(c.text);
    }
}

TEST(TrueTypeFont, GlyphFallback)
{
    const TrueTypeFont font = sample_font();
    EXPECT_EQ(font.glyph(u'a').m_original_width, 7.25f);
    EXPECT_EQ(font.glyph(u'~').m_original_width, 3.0f);
    EXPECT_EQ(font.glyph(0).m_original_width, 3.0f);

    // A font without glyphs measures and draws empty cells instead of failing.
    const TrueTypeFont empty;
    EXPECT_EQ(empty.glyph(u'a').m_size_on_texture.width, 0.0f);
    EXPECT_EQ(empty.text_width(L"ab c"), 0.0f);
}

TEST(TrueTypeFont, DescriptionFileRoundTrip)
{
    TrueTypeFont font = sample_font();
    std::ostringstream out;
    font.save(out);
    const std::string text = out.str();
    const char* order[] = {"<_this", "<Base", "<m_glyphs", "<count>4</count>", "<item_version>",
                           "<first>9</first>", "<m_texture_top_left", "<m_texture_bottom_right",
                           "<m_size_on_texture", "<m_original_width>", "<first>32</first>", "<first>97</first>",
                           "<first>98</first>", "<m_height>", "<m_ascent>", "<m_descent>", "<m_line_spacing>",
                           "<m_space_width>"};
    size_t position = 0;
    for (const char* element : order) {
        const size_t found = text.find(element, position);
        ASSERT_NE(found, std::string::npos) << element;
        position = found;
    }

    TrueTypeFont loaded;
    std::istringstream in(text);
    loaded.load(in);
    ASSERT_EQ(loaded.m_glyphs.size(), 4u);
    const TrueTypeGlyph& a = loaded.glyph(u'a');
    EXPECT_EQ(a.m_texture_top_left.x, 0.5f);
    EXPECT_EQ(a.m_texture_bottom_right.y, 0.5f);
    EXPECT_EQ(a.m_size_on_texture.height, 21.0f);
    EXPECT_EQ(a.m_original_width, 7.25f);
    EXPECT_EQ(loaded.m_height, 21.5f);
    EXPECT_EQ(loaded.m_ascent, 17.25f);
    EXPECT_EQ(loaded.m_descent, 4.25f);
    EXPECT_EQ(loaded.m_line_spacing, 21.5f);
    EXPECT_EQ(loaded.m_space_width, 5.5f);

    TrueTypeFont damaged;
    std::istringstream broken(text.substr(0, text.find("<m_height>")));
    EXPECT_THROW(damaged.load(broken), boost::archive::archive_exception);
}

// Descriptions are also read from the per-user fonts folder: an end tag
// longer than the name expected there reads by position, never past that name.
TEST(TrueTypeFont, EndTagsOtherThanTheNamesReadByPosition)
{
    TrueTypeFont font = sample_font();
    std::ostringstream out;
    font.save(out);
    std::string text = out.str();
    const std::string end = "</m_ascent>";
    text.replace(text.find(end), end.size(), "</m_ascent_followed_by_many_more_letters>");
    TrueTypeFont loaded;
    std::istringstream in(text);
    loaded.load(in);
    EXPECT_EQ(loaded.m_ascent, 17.25f);
    EXPECT_EQ(loaded.m_glyphs.size(), 4u);
}

// A missing description is an empty pointer, not an error: the fonts
// manager renders the font then. Storing writes the file and caches it.
TEST(TrueTypeFontResourceContext, LoadsStoresAndReportsMissingFonts)
{
    auto streams = std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
    auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(streams);
    auto context = std::make_shared<kq::render_system::TrueTypeFontResourceContext>(streams);
    manager->contexts()["rt_true_type_font"] = context;
    kq::resource_manager::ResourceContextManager::set_current(manager);

    EXPECT_FALSE(kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd"));

    auto font = std::make_shared<TrueTypeFont>(sample_font());
    font->set_id(ResourceID("rt_true_type_font", "arial_24_bold.ttfd", 0));
    EXPECT_TRUE(context->store_resource(font));
    EXPECT_TRUE(streams->has("rt_true_type_font", "arial_24_bold.ttfd"));
    EXPECT_EQ(kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd"), font);

    // Another run reads it from the file.
    const std::string file = streams->content("rt_true_type_font", "arial_24_bold.ttfd");
    context->uncache(font->id());
    const auto loaded = kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd");
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, font);
    EXPECT_EQ(loaded->size(), file.size());
    EXPECT_EQ(loaded->text_width(L"a b"), font->text_width(L"a b"));

    // A description cut short (a run that died while writing it) counts as
    // missing, so the font is rendered again instead of failing every start.
    context->uncache(font->id());
    for (const size_t length : {size_t(0), file.size() / 2, file.size() - 20}) {
        streams->put("rt_true_type_font", "arial_24_bold.ttfd", file.substr(0, length));
        EXPECT_FALSE(kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd")) << length;
    }
    // Nor is a file far larger than any description the game writes read whole.
    std::string oversized = file;
    oversized.resize(16u * 1024u * 1024u + 1u, ' ');
    streams->put("rt_true_type_font", "arial_24_bold.ttfd", oversized);
    EXPECT_FALSE(kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd"));

    kq::resource_manager::ResourceContextManager::set_current(nullptr);
}

// Asked again after an unload, a description comes from what was parsed,
// as a font of its own, until its file changes or the font is stored anew.
TEST(TrueTypeFontResourceContext, ReusesParsedDescriptionsUntilTheFileChanges)
{
    auto streams = std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
    auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(streams);
    auto context = std::make_shared<kq::render_system::TrueTypeFontResourceContext>(streams);
    manager->contexts()["rt_true_type_font"] = context;
    kq::resource_manager::ResourceContextManager::set_current(manager);
    const ResourceID id("rt_true_type_font", "arial_24_bold.ttfd", 0);
    const auto font_file = [](float space_width) {
        TrueTypeFont font = sample_font();
        font.m_space_width = space_width;
        std::ostringstream out;
        font.save(out);
        return out.str();
    };

    streams->put("rt_true_type_font", "arial_24_bold.ttfd", font_file(5.5f));
    const auto first = kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd");
    ASSERT_TRUE(first);
    first->m_space_width = 50.0f;
    context->uncache(id);
    const auto second = kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->m_space_width, 5.5f);
    EXPECT_EQ(second->m_glyphs.size(), 4u);
    EXPECT_EQ(second->size(), font_file(5.5f).size());

    // A file of another length is parsed again.
    context->uncache(id);
    streams->put("rt_true_type_font", "arial_24_bold.ttfd", font_file(12.125f));
    const auto changed = kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->m_space_width, 12.125f);

    // A font stored anew, of the same length, is what the next load gives.
    auto stored = std::make_shared<TrueTypeFont>(sample_font());
    stored->m_space_width = 12.375f;
    stored->set_id(id);
    ASSERT_TRUE(context->store_resource(stored));
    context->uncache(id);
    const auto reloaded = kq::render_system::get_true_type_font_resource("arial_24_bold.ttfd");
    ASSERT_TRUE(reloaded);
    EXPECT_NE(reloaded, stored);
    EXPECT_EQ(reloaded->m_space_width, 12.375f);

    kq::resource_manager::ResourceContextManager::set_current(nullptr);
}

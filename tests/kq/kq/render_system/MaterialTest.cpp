/*
 * Tests materials, the contexts their instances own, and how both are saved and read back.
 * Materials are built in code from effects that the effect helper stores and reloads, then saved
 * into the fixture's streams and loaded through the manager. Checks cover: the order in which
 * effects are kept and written; edited files that must be refused; which texture channels a
 * MaterialContext writes to XML and what reading changes; how copies and assignments of
 * MaterialInstance share the material but not the context; a text-archive round trip of an
 * instance; and an instance without a material issuing no device calls.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "RenderSystemFixture.h"
#include "kq/Exception.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/TextVertex.h"

using kq::image::Color4;
using kq::low_level_logic::NamedId;
using kq::render_system::Effect;
using kq::render_system::Material;
using kq::render_system::MaterialContext;
using kq::render_system::MaterialInstance;
using kq::resource_manager::ResourceID;
using render_system_fixture::replaced;
using render_system_fixture::RenderSystemFixture;

namespace {

class MaterialTest : public RenderSystemFixture
{
protected:
    // An effect stored under `name` whose one pass sets `state` to true.
    std::shared_ptr<Effect> effect(const std::string& name, const char* state = "alpha_blend_enable")
    {
        // Each call stores a new file and returns the loaded effect, so different names give
        // distinct effect resources.
        Effect made;
        made.m_passes.push_back(ui_pass());
        // Replaces the two states ui_pass sets with just the one given, so effects made with
        // different states differ in content.
        made.m_passes[0].m_shader_states = {render_system_fixture::render_state(state, "true")};
        store_effect(name, made);
        return get<Effect>("rt_effect", name);
    }

    std::string xml_of(const MaterialContext& context)
    {
        std::ostringstream out;
        {
            // The archive lives in its own scope: a Boost XML output archive writes its closing
            // tags when destroyed, so out.str() then holds a complete document.
            boost::archive::xml_oarchive archive(out);
            archive << boost::serialization::make_nvp("context", context);
        }
        return out.str();
    }

    void read_xml(const std::string& text, MaterialContext& context)
    {
        std::istringstream in(text);
        // Any exception thrown while loading reaches the caller; the channel tests rely on this.
        boost::archive::xml_iarchive archive(in);
        archive >> boost::serialization::make_nvp("context", context);
    }
};

} // namespace

TEST_F(MaterialTest, DrawsWithTheEffectWhoseIdNameComesFirstByteByByte)
{
    // Made in this order, so their numeric ids run the other way.
    const NamedId second("mt_order_b");
    // Once the names diverge, this name's first byte is non-ASCII and above every ASCII byte, so
    // it sorts last byte by byte.
    const NamedId third("mt_order_é");
    const NamedId first("mt_order_B");
    const NamedId prefix("mt_order_b_long");
    Material material;
    material.effects[second] = effect("b.fx");
    material.effects[third] = effect("e.fx");
    material.effects[first] = effect("upper_b.fx");
    material.effects[prefix] = effect("b_long.fx");
    // The saved text is kept to check the order in which pairs are written.
    const std::string text = store_material("order.rm", material);

    const auto loaded = get<Material>("rt_material", "order.rm");
    ASSERT_TRUE(loaded);
    std::vector<std::string> keys;
    for (const auto& entry : loaded->effects) {
        keys.push_back(entry.first.name());
    }
    // 'B' (0x42) sorts before 'b' (0x62), and "mt_order_b" sorts before "mt_order_b_long" because
    // a prefix comes first.
    EXPECT_EQ(keys, (std::vector<std::string>{"mt_order_B", "mt_order_b", "mt_order_b_long", "mt_order_é"}));
    // first_effect gives the effect under the first key, "mt_order_B", which was stored as
    // upper_b.fx.
    EXPECT_EQ(loaded->first_effect()->id().m_name, "upper_b.fx");
    // Written in the same order, each effect under its own resource id.
    EXPECT_LT(text.find("<m_name>mt_order_B</m_name>"), text.find("<m_name>mt_order_b</m_name>"));
    EXPECT_LT(text.find("<m_name>upper_b.fx</m_name>"), text.find("<m_name>b.fx</m_name>"));
    // The pair count is written into the file: here 4, one per key.
    EXPECT_NE(text.find("<effects_count>4</effects_count>"), std::string::npos);
}

TEST_F(MaterialTest, ALaterPairWithTheSameEffectIdReplacesTheEarlier)
{
    Material material;
    material.effects["mt_first"] = effect("first.fx");
    material.effects["mt_second"] = effect("second.fx", "cull_mode");
    // The saved file is edited so the second pair's id also reads mt_first. Loading then keeps one
    // entry, holding second.fx from the later pair.
    m_streams->put("rt_material", "twice.rm",
                   replaced(store_material("tmp.rm", material), "<m_name>mt_second</m_name>",
                            "<m_name>mt_first</m_name>"));
    const auto loaded = get<Material>("rt_material", "twice.rm");
    ASSERT_EQ(loaded->effects.size(), 1u);
    EXPECT_EQ(loaded->first_effect()->id().m_name, "second.fx");
}

TEST_F(MaterialTest, MaterialsWithoutAUsableEffectAreRefused)
{
    Material material;
    material.effects["default"] = effect("ui.fx");
    const std::string text = store_material("good.rm", material);
    // No pair; an effect file that is missing; an id that names a texture.
    const std::vector<std::string> broken = {
        replaced(text, "<effects_count>1</effects_count>", "<effects_count>0</effects_count>"),
        replaced(text, "<m_name>ui.fx</m_name>", "<m_name>absent.fx</m_name>"),
        replaced(replaced(text, "<m_name>ui.fx</m_name>", "<m_name>atlas.png</m_name>"), "<m_name>rt_effect</m_name>",
                 "<m_name>rt_texture</m_name>"),
    };
    // Each broken text replaces the same file in turn; i is printed so a failure shows which edit
    // loaded without an error.
    for (size_t i = 0; i < broken.size(); ++i) {
        m_streams->put("rt_material", "broken.rm", broken[i]);
        EXPECT_THROW(get<Material>("rt_material", "broken.rm"), kq::Exception) << i;
    }
    EXPECT_THROW(get<Material>("rt_material", "absent.rm"), kq::Exception);
    // The unedited text still loads, so the throws above come from the edits alone.
    EXPECT_TRUE(get<Material>("rt_material", "good.rm"));
}

TEST_F(MaterialTest, ContextStoresOnlyItsBoundChannelsInOrder)
{
    MaterialContext context;
    // Channels are set out of order, 3 before 1, and channels 0, 2 and 4 stay empty.
    context.textures[3] = texture("small.png");
    context.textures[1] = texture("atlas.png");
    context.color = Color4<float>(0.5f, 0.5f, 0.5f, 0.5f);
    const std::string text = xml_of(context);
    // A missing element gives npos, the largest size_t, so the ordering check below also fails if
    // any tag is absent.
    const size_t channels = text.find("<channels>2</channels>");
    const size_t channel_1 = text.find("<channel>1</channel>");
    const size_t atlas = text.find("<m_name>atlas.png</m_name>");
    const size_t channel_3 = text.find("<channel>3</channel>");
    const size_t small = text.find("<m_name>small.png</m_name>");
    ASSERT_NE(small, std::string::npos) << text;
    EXPECT_TRUE(channels < channel_1 && channel_1 < atlas && atlas < channel_3 && channel_3 < small) << text;
    // The color is not saved at all.
    EXPECT_EQ(text.find("color"), std::string::npos);

    // Reading sets channels 1 and 3 and leaves the others as they were.
    MaterialContext read;
    const auto kept = texture("small.png");
    read.textures[0] = kept;
    read.textures[1] = kept;
    read_xml(text, read);
    EXPECT_EQ(read.textures[0], kept);
    EXPECT_EQ(read.textures[1], texture("atlas.png"));
    EXPECT_FALSE(read.textures[2]);
    EXPECT_EQ(read.textures[3], kept);
    EXPECT_FALSE(read.textures[4]);
    // The color stays at its default, whose red is 1, because the text has none.
    EXPECT_FLOAT_EQ(read.color.r, 1.0f);

    // A channel outside 0 to 4 is refused; a missing texture leaves its channel empty.
    EXPECT_THROW(read_xml(replaced(text, "<channel>3</channel>", "<channel>5</channel>"), read), kq::Exception);
    // Negative channels are refused too, not only those above 4.
    EXPECT_THROW(read_xml(replaced(text, "<channel>1</channel>", "<channel>-1</channel>"), read), kq::Exception);
    MaterialContext missing;
    // Renames the texture to one never stored: reading leaves that channel null instead of
    // throwing, while channel 3 still loads.
    read_xml(replaced(text, "atlas.png", "absent.png"), missing);
    EXPECT_FALSE(missing.textures[1]);
    EXPECT_TRUE(missing.textures[3]);
}

TEST_F(MaterialTest, CopiedInstancesShareTheMaterialAndOwnTheirContext)
{
    Material material;
    material.effects["default"] = effect("ui.fx");
    store_material("ui.rm", material);
    MaterialInstance source(get<Material>("rt_material", "ui.rm"));
    source.context->textures[0] = texture("atlas.png");

    // clone gives a new instance with the same material pointer and a new context that holds the
    // same texture pointers as the source's context.
    const std::shared_ptr<MaterialInstance> copy = source.clone();
    copy->context->color = Color4<float>(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(source.context->color.g, 1.0f);
    EXPECT_EQ(copy->material, source.material);
    EXPECT_NE(copy->context, source.context);
    EXPECT_EQ(copy->context->textures[0], source.context->textures[0]);
    // Rebinding a channel in the copy leaves the source's channel as it was.
    copy->context->textures[0] = texture("small.png");
    EXPECT_EQ(source.context->textures[0], texture("atlas.png"));

    // A default instance has no material but already owns a context.
    MaterialInstance assigned;
    EXPECT_FALSE(assigned.material);
    ASSERT_TRUE(assigned.context);
    // After assignment the context stays distinct from the copy's but carries its red color, so
    // green reads 0.
    assigned = *copy;
    EXPECT_NE(assigned.context, copy->context);
    EXPECT_FLOAT_EQ(assigned.context->color.g, 0.0f);
}

TEST_F(MaterialTest, InstanceArchivesItsMaterialAndChannels)
{
    Material material;
    material.effects["default"] = effect("ui.fx");
    store_material("ui.rm", material);
    MaterialInstance source(get<Material>("rt_material", "ui.rm"));
    source.context->textures[2] = texture("small.png");

    std::ostringstream out;
    {
        // The output archive is closed before its text is read back.
        boost::archive::text_oarchive archive(out);
        archive << source;
    }
    MaterialInstance read;
    std::istringstream in(out.str());
    boost::archive::text_iarchive archive(in);
    archive >> read;
    // Reading gives the very same material object, so the archive refers to the material as a
    // resource rather than holding its own copy of it.
    EXPECT_EQ(read.material, source.material);
    EXPECT_EQ(read.context->textures[2], texture("small.png"));
    // Channel 0 was never bound in the source, so it stays empty after reading.
    EXPECT_FALSE(read.context->textures[0]);
}

TEST_F(MaterialTest, AnInstanceWithoutMaterialDrawsNothing)
{
    MaterialInstance instance;
    kq::graphics::DynamicPrimitive<kq::render_system::TextVertex> primitive(&m_device);
    auto parameters = this->parameters();
    // Calls made while building the primitive are cleared, so only calls made by render are
    // counted.
    m_device.clear_calls();
    instance.render(parameters, primitive);
    EXPECT_TRUE(m_device.calls().empty());
    // Even though nothing is drawn, render puts the instance's context into the parameters.
    EXPECT_EQ(parameters.m_material_context, instance.context);
}

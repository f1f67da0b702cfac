/*
 * Tests the four StateNameTable tables that map names to int32 codes for render states, sampler
 * states and their values, and how ShaderState and SamplerState serialise through them. XML
 * archives write and read state and value as names, so a name the table lacks loads as 0; text and
 * binary archives keep the raw codes, so every code round-trips. The loaders start from State(99,
 * 99), so a field the archive leaves unset shows up in the checks.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/graphics/SamplerState.h"
#include "kq/graphics/ShaderState.h"
#include "kq/graphics/StateCodes.h"
#include "kq/graphics/StateNameTable.h"

using namespace kq::graphics;

namespace {

// One expected name and code in one table; the table is held by reference, which works because the
// tables come from the static accessors below.
struct NamedCode
{
    const StateNameTable& m_table;
    const char* m_name;
    int32_t m_id;
};

// The inner scope destroys the archive before str() is read, so its closing tags are part of the
// text.
template <class State>
std::string save_xml(const State& state)
{
    std::ostringstream stream;
    {
        boost::archive::xml_oarchive archive(stream);
        archive << boost::serialization::make_nvp("item", state);
    }
    return stream.str();
}

// Reads one item named "item"; starting from 99s makes a field the archive never set visible.
template <class State>
State load_xml(const std::string& text)
{
    std::istringstream stream(text);
    boost::archive::xml_iarchive archive(stream);
    State state(99, 99);
    archive >> boost::serialization::make_nvp("item", state);
    return state;
}

// An archive as an effect file holds a state, with the given names.
std::string effect_xml(const std::string& state, const std::string& value)
{
    // Hand-written in the layout an xml_oarchive produces for one item, with the state element
    // before the value, so load_xml accepts text shaped like an effect file.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
           "<!DOCTYPE boost_serialization>\n"
           "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n"
           "<item class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
           "\t<state>"
           + state + "</state>\n\t<value>" + value + "</value>\n</item>\n</boost_serialization>\n";
}

// Out must be destroyed before In reads the same stream, hence the inner scope; the code is
// written and read back as raw archive data, not names.
template <class Out, class In, class State>
State round_trip(const State& state)
{
    std::stringstream stream;
    {
        Out archive(stream);
        archive << state;
    }
    In archive(stream);
    State back(99, 99);
    archive >> back;
    return back;
}

} // namespace

TEST(StateNameTable, NamesSitAtTheirCodes)
{
    const StateNameTable& rs = StateNameTable::render_states();
    const StateNameTable& rsv = StateNameTable::render_state_values();
    const StateNameTable& ss = StateNameTable::sampler_states();
    const StateNameTable& ssv = StateNameTable::sampler_state_values();
    const NamedCode codes[] = {
        {rs, "z_enable", rsi_z_enable},
        {rs, "cull_mode", rsi_cull_mode},
        {rs, "alpha_blend_enable", rsi_alpha_blend_enable},
        {rs, "stencil_write_mask", rsi_stencil_write_mask},
        {rs, "scissor_test_enable", rsi_scissor_test_enable},
        {rsv, "false", rsv_false},
        {rsv, "cull_mode_none", rsv_cull_mode_none},
        {rsv, "blend_inverse_source_alpha", rsv_blend_inverse_source_alpha},
        {rsv, "one", rsv_one},
        {rsv, "fill_mode_solid", rsv_fill_mode_solid},
        {ss, "adderss_u", ssi_address_u},
        {ss, "adderss_w", ssi_address_w},
        {ss, "border_color", ssi_border_color},
        {ss, "color_argument_1", ssi_color_argument_1},
        {ss, "alpha_operation", ssi_alpha_operation},
        {ssv, "address_wrap", ssv_address_wrap},
        {ssv, "filter_linear", ssv_filter_linear},
        {ssv, "material_diffuse", ssv_material_diffuse},
        {ssv, "texture_factor", ssv_texture_factor},
        {ssv, "operation_multiply_add", ssv_operation_multiply_add},
    };
    // Each named entry must map both ways: name to code and code back to the same name.
    for (const NamedCode& code : codes) {
        EXPECT_EQ(code.m_table.id_of(code.m_name), code.m_id) << code.m_name;
        EXPECT_EQ(code.m_table.name_of(code.m_id), code.m_name) << code.m_id;
    }

    // Every named slot maps back to itself, and the named slots end where the codes say.
    const std::pair<const StateNameTable*, int32_t> tables[] = {{&rs, named_render_state_count},
                                                                {&rsv, named_render_state_value_count},
                                                                {&ss, named_sampler_state_count},
                                                                {&ssv, named_sampler_state_value_count}};
    // Every code below a table's count has a name that maps back to it, and name_of(count) is
    // empty, so each count is one past the last named code.
    for (const auto& [table, count] : tables) {
        for (int32_t id = 0; id < count; ++id) {
            ASSERT_FALSE(table->name_of(id).empty()) << id;
            EXPECT_EQ(table->id_of(table->name_of(id)), id) << table->name_of(id);
        }
        EXPECT_EQ(table->name_of(count), "");
    }
}

TEST(StateNameTable, UnknownNamesAndIdsFallBack)
{
    const StateNameTable& ss = StateNameTable::sampler_states();
    // An unknown name falls back to 0, which is also the code of the first sampler state, so a
    // miss cannot be told from that state.
    EXPECT_EQ(ss.id_of("address_u"), 0); // the table spells it "adderss_u"
    EXPECT_EQ(ss.name_of(0), "adderss_u");
    EXPECT_EQ(StateNameTable::sampler_state_values().id_of("bogus"), 0);
    EXPECT_EQ(StateNameTable::render_state_values().id_of(""), 0);
    // Ids outside the named range, including negatives, give an empty name rather than throwing.
    for (const int32_t id : {20, 24, 255, 256, 100000, -1}) {
        EXPECT_EQ(StateNameTable::render_states().name_of(id), "") << id;
    }
}

TEST(StateNameTable, EffectFileNamesLoadAsIds)
{
    const ShaderState cull = load_xml<ShaderState>(effect_xml("cull_mode", "cull_mode_none"));
    EXPECT_EQ(cull.m_state, 3);
    EXPECT_EQ(cull.m_value, 10);

    const ShaderState unknown = load_xml<ShaderState>(effect_xml("no_such_state", "no_such_value"));
    EXPECT_EQ(unknown.m_state, 0);
    EXPECT_EQ(unknown.m_value, 0);

    // "address_u" is not in the table, so the state falls back to 0.
    const SamplerState sampler = load_xml<SamplerState>(effect_xml("address_u", "filter_point"));
    EXPECT_EQ(sampler.m_state, 0);
    EXPECT_EQ(sampler.m_value, ssv_filter_point);
    // "true" is not a sampler value name, so the value falls back to 0, which the test expects to
    // equal ssv_address_wrap.
    const SamplerState bad_value = load_xml<SamplerState>(effect_xml("mag_filter", "true"));
    EXPECT_EQ(bad_value.m_state, ssi_mag_filter);
    EXPECT_EQ(bad_value.m_value, ssv_address_wrap);
}

TEST(StateNameTable, StatesSaveTheirNames)
{
    // XML writes the table's names, with the state element before the value element.
    const std::string text = save_xml(SamplerState(ssi_address_v, ssv_address_clamp));
    EXPECT_NE(text.find("<state>adderss_v</state>"), std::string::npos) << text;
    EXPECT_NE(text.find("<value>address_clamp</value>"), std::string::npos) << text;
    EXPECT_LT(text.find("<state>"), text.find("<value>"));

    // The unnamed fixed-function ids are written as empty names and come back as 0.
    const std::string unnamed = save_xml(ShaderState(rsi_lighting, rsv_source_vertex_color));
    EXPECT_NE(unnamed.find("<state></state>"), std::string::npos) << unnamed;
    // Empty names miss the lookup, so both fields return as 0 and the original codes are lost.
    const ShaderState back = load_xml<ShaderState>(unnamed);
    EXPECT_EQ(back.m_state, 0);
    EXPECT_EQ(back.m_value, 0);

    // Text and binary archives keep the numbers, so a raw code such as 19 survives where XML would
    // not.
    for (const ShaderState& state : {ShaderState(rsi_source_blend, rsv_blend_source_alpha), ShaderState(19, 1)}) {
        const auto text_back =
            round_trip<boost::archive::text_oarchive, boost::archive::text_iarchive>(state);
        EXPECT_EQ(text_back.m_state, state.m_state);
        EXPECT_EQ(text_back.m_value, state.m_value);
        const auto binary_back =
            round_trip<boost::archive::binary_oarchive, boost::archive::binary_iarchive>(state);
        EXPECT_EQ(binary_back.m_state, state.m_state);
        EXPECT_EQ(binary_back.m_value, state.m_value);
    }
}

/*
 * Builds the four word tables that effect files use for device states and their values, and maps
 * between words and ids in both directions. Each table is a function-local static made on the
 * first call from a fixed name array, whose length is checked at compile time against the counts
 * in StateCodes.h. The constructor puts the names into slots by position and indexes them by name,
 * and lookups afterwards only read.
 */
#include "kq/graphics/StateNameTable.h"

#include "kq/Exception.h"
#include "kq/graphics/StateCodes.h"

namespace kq::graphics {

namespace {

// The spelling is the one effect files use ("adderss_u" included).
const char* const render_state_names[] = {
    "z_enable",          "z_write_enable",     "z_function",         "cull_mode",          "fill_mode",
    "alpha_blend_enable", "source_blend",      "destination_blend",  "stencil_value",      "stencil_function",
    "stencil_enable",    "stencil_pass",       "stencil_fail",       "stencil_z_fail",     "stencil_write_mask",
    "color0_write_mask", "color1_write_mask",  "color2_write_mask",  "color3_write_mask",  "scissor_test_enable",
};

// The position of each word is its RenderStateValue id, so a word inserted here shifts every later
// id and must be mirrored in StateCodes.h.
const char* const render_state_value_names[] = {
    "false",
    "true",
    "function_never",
    "function_less",
    "function_equal",
    "function_less_equal",
    "function_greater",
    "function_not_equal",
    "function_greater_equal",
    "function_always",
    "cull_mode_none",
    "cull_mode_cw",
    "cull_mode_ccw",
    "blend_zero",
    "blend_one",
    "blend_source_color",
    "blend_inverse_source_color",
    "blend_source_alpha",
    "blend_inverse_source_alpha",
    "blend_destination_alpha",
    "blend_inverse_destination_alpha",
    "blend_destination_color",
    "blend_inverse_destination_color",
    "zero",
    "one",
    "stencil_keep",
    "stencil_zero",
    "stencil_increment",
    "stencil_decrement",
    "mask_enable",
    "mask_disable",
    "fill_mode_point",
    "fill_mode_wireframe",
    "fill_mode_solid",
};

const char* const sampler_state_names[] = {
    "adderss_u",        "adderss_v",        "adderss_w",        "mag_filter",       "min_filter",
    "mip_filter",       "border_color",     "color_argument_0", "color_argument_1", "color_argument_2",
    "alpha_argument_0", "alpha_argument_1", "alpha_argument_2", "color_operation",  "alpha_operation",
};

const char* const sampler_state_value_names[] = {
    "address_wrap",     "address_mirror",    "address_clamp",          "address_border",
    "border_transparency", "filter_none",    "filter_point",           "filter_linear",
    "filter_anisotropic", "material_diffuse", "material_specular",     "texture_value",
    "texture_factor",   "current_value",     "operation_add",          "operation_multiply",
    "operation_multiply_add",
};

// Adding a name without raising the matching named_*_count, or the other way round, stops the
// build.
static_assert(sizeof render_state_names / sizeof *render_state_names == named_render_state_count);
static_assert(sizeof render_state_value_names / sizeof *render_state_value_names == named_render_state_value_count);
static_assert(sizeof sampler_state_names / sizeof *sampler_state_names == named_sampler_state_count);
static_assert(sizeof sampler_state_value_names / sizeof *sampler_state_value_names
              == named_sampler_state_value_count);

// Takes the count from the array type itself, so the constructor call cannot pass a length that
// disagrees with the array.
template <size_t N>
int32_t count_of(const char* const (&)[N])
{
    return int32_t(N);
}

} // namespace

// names must hold at least count readable C strings; slots from count to 255 stay empty strings.
StateNameTable::StateNameTable(const char* const* names, int32_t count)
{
    // A count outside 0 ... 256 throws before any slot is written.
    if (count < 0 || count > slot_count) {
        KQ_THROW_UNREACHABLE("StateNameTable::StateNameTable");
    }
    for (int32_t i = 0; i < count; ++i) {
        m_names[size_t(i)] = names[i];
    }
    // Indexing stops at the first empty slot, so a name placed after an empty one can be read by
    // name_of but never found by id_of; a name given twice resolves to its later slot, because the
    // later assignment overwrites.
    for (int32_t i = 0; i < slot_count && !m_names[size_t(i)].empty(); ++i) {
        m_ids[m_names[size_t(i)]] = i;
    }
}

int32_t StateNameTable::id_of(const std::string& name) const
{
    // Unknown names are 0 without being added: the table stays read-only.
    const auto found = m_ids.find(name);
    // Slot 0 also yields 0 (for example "z_enable" or "false"), so the result alone does not tell
    // an unknown word from slot 0's word.
    return found != m_ids.end() ? found->second : 0;
}

const std::string& StateNameTable::name_of(int32_t id) const
{
    // A static empty string outlives every call, so the returned reference stays valid.
    static const std::string empty;
    return id >= 0 && id < slot_count ? m_names[size_t(id)] : empty;
}

const StateNameTable& StateNameTable::render_states()
{
    // A function-local static is built once even when several threads make the first call at the
    // same time.
    static const StateNameTable table(render_state_names, count_of(render_state_names));
    return table;
}

const StateNameTable& StateNameTable::render_state_values()
{
    static const StateNameTable table(render_state_value_names, count_of(render_state_value_names));
    return table;
}

const StateNameTable& StateNameTable::sampler_states()
{
    static const StateNameTable table(sampler_state_names, count_of(sampler_state_names));
    return table;
}

const StateNameTable& StateNameTable::sampler_state_values()
{
    static const StateNameTable table(sampler_state_value_names, count_of(sampler_state_value_names));
    return table;
}

} // namespace kq::graphics

/*
 * Pins the fixed-function material tables to the exact (state, value) id pairs that devices
 * receive. It also checks those ids against the name tables that effect files use.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kq/graphics/FixedFunction.h"
#include "kq/graphics/StateNameTable.h"

using namespace kq::graphics;

namespace {

// Flattens a settings array into (state, value) pairs so a whole table, order included, compares
// in one expectation.
template <size_t N>
std::vector<std::pair<int32_t, int32_t>> pairs(const FixedFunctionSetting (&settings)[N])
{
    std::vector<std::pair<int32_t, int32_t>> result;
    for (const FixedFunctionSetting& s : settings) {
        result.emplace_back(s.m_state, s.m_value);
    }
    return result;
}

} // namespace

// The material semantic sends exactly these ids; devices interpret them.
TEST(FixedFunction, MaterialSetUpSendsTheAgreedIds)
{
    EXPECT_EQ(pairs(fixed_function_material_render_states),
              (std::vector<std::pair<int32_t, int32_t>>{{20, 1}, {23, 34}, {21, 0}, {22, 0}, {24, 35}}));
    EXPECT_EQ(pairs(fixed_function_material_stage_0),
              (std::vector<std::pair<int32_t, int32_t>>{{13, 15}, {8, 11}, {9, 9}, {14, 15}, {11, 11}, {12, 9}}));
    EXPECT_EQ(pairs(fixed_function_material_stage_1),
              (std::vector<std::pair<int32_t, int32_t>>{{13, 14}, {8, 13}, {9, 12}, {14, 14}, {11, 13}, {12, 12}}));

    const StateNameTable& names = StateNameTable::sampler_states();
    const StateNameTable& values = StateNameTable::sampler_state_values();
    // Sampler state 13 is named color_operation, and values 15, 9 and 12 are named
    // operation_multiply, material_diffuse and texture_factor.
    EXPECT_EQ(names.name_of(fixed_function_material_stage_0[0].m_state), "color_operation");
    EXPECT_EQ(values.name_of(fixed_function_material_stage_0[0].m_value), "operation_multiply");
    EXPECT_EQ(values.name_of(fixed_function_material_stage_0[2].m_value), "material_diffuse");
    EXPECT_EQ(values.name_of(fixed_function_material_stage_1[2].m_value), "texture_factor");
    // The render states of the set-up have no names in effect files.
    for (const FixedFunctionSetting& s : fixed_function_material_render_states) {
        // name_of gives an empty string for an id it lacks; each of the five render-state ids 20
        // to 24 must get one here.
        EXPECT_EQ(StateNameTable::render_states().name_of(s.m_state), "") << s.m_state;
    }
}

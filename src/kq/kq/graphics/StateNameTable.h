#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kq::graphics {

// One of the four tables of words that effect files use for device states
// and their values: a name's slot is the id the device receives
// (StateCodes.h). Built on first use, read-only afterwards, so loading
// threads may share it.
class StateNameTable
{
public:
    static constexpr int32_t slot_count = 256;

    // Places the names into slots 0, 1, ... in order.
    StateNameTable(const char* const* names, int32_t count);

    // The id of a name; a name not in the table is 0.
    int32_t id_of(const std::string& name) const;

    // The name in an id's slot; empty for an empty slot or an id outside the table.
    const std::string& name_of(int32_t id) const;

    static const StateNameTable& render_states();
    static const StateNameTable& render_state_values();
    static const StateNameTable& sampler_states();
    static const StateNameTable& sampler_state_values();

private:
    std::array<std::string, slot_count> m_names;
    std::unordered_map<std::string, int32_t> m_ids;
};

} // namespace kq::graphics

// Feeds arbitrary bytes to the options parser. Every set loads, its typed
// getters give finite floats, and what it saves reads back to the same values.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/OptionsStringParameter.h"

using kq::base_game::OptionsFile;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OptionsFile set;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    set.load(in);
    // Each key asked once, as the kind its first byte picks.
    for (const auto& entry : std::map<std::string, std::string>(set.raw_values())) {
        const std::string& key = entry.first;
        switch (key.empty() ? 0 : key[0] % 3) {
        case 0:
            check(std::isfinite(set.float_parameter(key, 1.0f)->m_value));
            break;
        case 1:
            set.bool_parameter(key, false);
            break;
        default:
            check(set.string_parameter(key, "")->m_value == entry.second);
            break;
        }
    }
    std::ostringstream out;
    set.save(out);
    OptionsFile reread;
    std::istringstream again(out.str());
    reread.load(again);
    check(reread.raw_values() == set.raw_values());
    return 0;
}

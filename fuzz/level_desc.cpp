// Feeds arbitrary bytes to the screen layout reader. A layout that reads
// saves, and reads back to the same layout.

#include <cstdint>
#include <memory>

#include "RoundTrip.h"
#include "kq/base_game/LevelDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check_round_trip(data, size, [] { return std::make_shared<kq::base_game::LevelDesc>(); });
    return 0;
}

// Feeds arbitrary bytes to the layered animation reader (the binary form the
// game loads). An animation that reads answers its time questions, and saves
// and reads back to the same animation.

#include <cstdint>
#include <memory>

#include "RoundTrip.h"
#include "kq/base_game/Animation.h"

using kq::base_game::Animation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check_round_trip(
        data, size, [] { return std::make_shared<Animation>(); },
        [](const Animation& animation) {
            (void)animation.duration();
            (void)animation.marker_time("default");
            (void)animation.to_track_time(0.5f);
            (void)animation.find_track("layer");
        });
    return 0;
}

#pragma once

#include <string>
#include <vector>

#include "RealFrame.h"

// The game's frames the benchmark draws, captured from the real game run
// headless through the test harness on the generated data: the main menu,
// the developer chapter's map, the Terminal mid-glide and at rest, and one level of each
// other kind.
class GameFrames
{
public:
    // Names of what capture() can take, in order.
    static std::vector<std::string> names();
    // Frames of the named screens; a screen the game does not reach is
    // reported on stderr and left out.
    static std::vector<RealFrame> capture(const std::vector<std::string>& wanted);
};

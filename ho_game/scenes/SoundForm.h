#pragma once

#include <string>
#include <vector>

#include "ho_game/scenes/SceneRow.h"

namespace kq::ho_game {

// One positional sound, its parts named. What a row leaves out keeps the
// usual: at the host's centre (the plane's origin without a host), 600
// deep, heard from 600 to 1500, 10 to 30 seconds between plays.
class SoundForm
{
public:
    SoundForm(std::string host, std::vector<std::string> files);

    // From the host's horizontal centre, or a place in the plane without a host.
    SoundForm& at(float x, float y);
    SoundForm& depth(float z);
    SoundForm& heard(float near, float far);
    SoundForm& pauses(float min_seconds, float max_seconds);
    // Plays again at once: a loop.
    SoundForm& steady() { return pauses(0.0f, 0.0f); }

    operator SceneSoundRow() const { return m_row; }

private:
    SceneSoundRow m_row;
};

} // namespace kq::ho_game

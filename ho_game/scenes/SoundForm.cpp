/*
 * Fills one SceneSoundRow through chained setters. The constructor sets the usual depth, hearing
 * range and pauses. Each setter overwrites its fields and returns *this, so calls chain and a
 * later call wins. m_x and m_y stay at SceneSoundRow's defaults until at() is called, and the
 * conversion operator hands out a copy of the finished row.
 */
#include "ho_game/scenes/SoundForm.h"

#include <utility>

namespace kq::ho_game {

SoundForm::SoundForm(std::string host, std::vector<std::string> files)
{
    m_row.m_host = std::move(host);
    m_row.m_files = std::move(files);
    m_row.m_z = 600.0f;
    m_row.m_min_distance = 600.0f;
    m_row.m_max_distance = 1500.0f;
    m_row.m_min_pause = 10.0f;
    m_row.m_max_pause = 30.0f;
}

SoundForm& SoundForm::at(float x, float y)
{
    m_row.m_x = x;
    m_row.m_y = y;
    return *this;
}

SoundForm& SoundForm::depth(float z)
{
    m_row.m_z = z;
    return *this;
}

SoundForm& SoundForm::heard(float near, float far)
{
    m_row.m_min_distance = near;
    m_row.m_max_distance = far;
    return *this;
}

SoundForm& SoundForm::pauses(float min_seconds, float max_seconds)
{
    m_row.m_min_pause = min_seconds;
    m_row.m_max_pause = max_seconds;
    return *this;
}

} // namespace kq::ho_game

/*
 * Holds the stream and the header results shared by every loader. set_duration_from_size gives
 * seconds as data bytes over the byte rate; for example, 176400 bytes at 44100 bytes a second is
 * 4.0.
 */
#include "kq/sound_system_dx8_pc/BaseLoader.h"

namespace kq::sound_system_dx8_pc {

BaseLoader::BaseLoader(std::shared_ptr<std::istream> stream)
    : m_stream(std::move(stream))
    , m_data_size(0)
    , m_extra_size(0)
    , m_duration(0.0f)
{
}

BaseLoader::~BaseLoader() = default;

void BaseLoader::set_duration_from_size()
{
    // Divided in double so large sizes keep their precision before narrowing to float.
    m_duration = m_format.m_average_bytes_per_second == 0
                     ? 0.0f
                     : static_cast<float>(static_cast<double>(m_data_size) /
                                          static_cast<double>(m_format.m_average_bytes_per_second));
}

} // namespace kq::sound_system_dx8_pc

/*
 * A default record is stamped with the current time.
 */
#include "kq/file_system/FileInfo.h"

namespace kq::file_system {

FileInfo::FileInfo()
{
    m_last_write_time.set_to_now();
}

} // namespace kq::file_system

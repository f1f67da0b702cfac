#include "kq/resource_manager/ResourceLock.h"

namespace kq::resource_manager {

ResourceLock::ResourceLock()
{
    mutex().lock();
}

ResourceLock::~ResourceLock()
{
    mutex().unlock();
}

std::recursive_mutex& ResourceLock::mutex()
{
    static std::recursive_mutex instance;
    return instance;
}

} // namespace kq::resource_manager

/*
 * Wraps dlopen, dlsym and dlclose around one handle. The constructor loads the library or records
 * why it could not. symbol looks names up only while a handle is held, and the destructor closes
 * that handle.
 */
#include "kq/user_interface_pc/DLLLoader.h"

#include <dlfcn.h>

namespace kq::user_interface_pc {

DLLLoader::DLLLoader(const std::string& path)
{
    if (path.empty() || path[0] != '/') {
        m_error = "not an absolute path: " + path;
        return;
    }
    // RTLD_NODELETE: the closing below only drops our reference.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_handle == nullptr) {
        const char* error = dlerror();
        m_error = error != nullptr ? error : path;
    }
}

DLLLoader::~DLLLoader()
{
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

void* DLLLoader::symbol(const char* name) const
{
    if (m_handle == nullptr) {
        return nullptr;
    }
    return dlsym(m_handle, name);
}

} // namespace kq::user_interface_pc

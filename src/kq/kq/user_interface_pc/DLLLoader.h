#pragma once

#include <string>

namespace kq::user_interface_pc {

// One loaded shared library. Only absolute paths are loaded, so no library
// is ever picked up from the working folder or a search path, and a library
// is never unmapped: objects it made may outlive the loader.
class DLLLoader
{
public:
    // A failed load (or a relative path) leaves the loader empty; error() says why.
    explicit DLLLoader(const std::string& path);
    ~DLLLoader();
    DLLLoader(const DLLLoader&) = delete;
    DLLLoader& operator=(const DLLLoader&) = delete;

    bool is_loaded() const { return m_handle != nullptr; }
    // The exported symbol, or null (also when nothing is loaded).
    void* symbol(const char* name) const;
    const std::string& error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace kq::user_interface_pc

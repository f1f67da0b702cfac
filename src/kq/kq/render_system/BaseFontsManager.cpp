/*
 * Keeps the process-wide current fonts manager in one function-local shared pointer, read and
 * replaced with the atomic shared_ptr functions so one thread can swap it while others read; the
 * free functions forward to the manager's virtual calls.
 */
#include "kq/render_system/BaseFontsManager.h"

#include <atomic>

namespace kq::render_system {

namespace {

std::shared_ptr<BaseFontsManager>& current_manager()
{
    // Empty until set_current is called, so current() returns null before then.
    static std::shared_ptr<BaseFontsManager> manager;
    return manager;
}

} // namespace

BaseFontsManager::~BaseFontsManager() = default;

std::shared_ptr<BaseFontsManager> BaseFontsManager::current()
{
    // The returned copy keeps the manager alive even if it is replaced meanwhile.
    return std::atomic_load(&current_manager());
}

void BaseFontsManager::set_current(std::shared_ptr<BaseFontsManager> manager)
{
    std::atomic_store(&current_manager(), std::move(manager));
}

std::shared_ptr<TrueTypeFont> get_true_type_font(BaseFontsManager& manager, const std::string& face, int32_t size,
                                                 uint32_t style)
{
    return manager.true_type_font(face, size, style);
}

std::shared_ptr<graphics::DeviceTexture> get_font_texture(BaseFontsManager& manager, const std::string& face,
                                                          int32_t size, uint32_t style, uint8_t device_index)
{
    return manager.font_texture(face, size, style, device_index);
}

} // namespace kq::render_system

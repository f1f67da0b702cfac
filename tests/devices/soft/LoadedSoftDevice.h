/*
 * Loads the software device from its shared library with `dlopen` and creates it through the
 * library's exported entry point, passing a registry made for this instance. The device is then
 * initialised at the given size, added to that registry, and the registry is made current. The
 * destructor undoes these steps in reverse: it clears the current registry, removes the device and
 * releases it.
 */
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/GraphicsDeviceSettings.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "support/BuildFolders.h"

namespace kq::test_support {

// The software device loaded by path as the program loads it, entered in a
// registry of its own that is current while this lives.
class LoadedSoftDevice
{
public:
    LoadedSoftDevice(uint32_t width, uint32_t height)
    {
        void* library = dlopen(BuildFolders::soft_device().c_str(), RTLD_NOW | RTLD_NODELETE);
        EXPECT_NE(library, nullptr) << dlerror();
        const auto create = reinterpret_cast<graphics::CreateGraphicsDeviceFunction>(
            dlsym(library, graphics::create_graphics_device_entry));
        // The entry point receives the registry's raw pointer, so the registry must exist before
        // the body runs. The member initialiser creates it first.
        m_device.reset(create(m_registry.get()));
        graphics::GraphicsDeviceSettings settings;
        settings.m_width = int32_t(width);
        settings.m_height = int32_t(height);
        EXPECT_TRUE(m_device->initialize(settings));
        m_registry->add_device(m_device.get());
        // The device is added before the registry becomes current, so the current registry already
        // lists it.
        graphics::GraphicsDeviceContext::set_current(m_registry);
    }

    ~LoadedSoftDevice()
    {
        // Steps run in the reverse of the constructor's order.
        graphics::GraphicsDeviceContext::set_current(nullptr);
        m_registry->remove_device(m_device.get());
        m_device->release();
    }

    LoadedSoftDevice(const LoadedSoftDevice&) = delete;
    LoadedSoftDevice& operator=(const LoadedSoftDevice&) = delete;

    const std::shared_ptr<graphics::GraphicsDevice>& device() const { return m_device; }
    graphics_soft_pc::SoftGraphicsDevice& soft() const
    {
        // A reference `dynamic_cast` throws `std::bad_cast` if the loaded device is not a
        // `SoftGraphicsDevice`.
        return dynamic_cast<graphics_soft_pc::SoftGraphicsDevice&>(*m_device);
    }

private:
    std::shared_ptr<graphics::GraphicsDeviceContext> m_registry = std::make_shared<graphics::GraphicsDeviceContext>();
    std::shared_ptr<graphics::GraphicsDevice> m_device;
};

} // namespace kq::test_support

#pragma once

#include <cstdint>

#include "kq/graphics/DeviceShader.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::data_generator {

// A shader that exists only as its resource id and register count, so the
// effects written here go through the engine's own save.
class ShaderReference : public graphics::DeviceShader
{
public:
    ShaderReference(const resource_manager::ResourceID& id, graphics::ShaderStage stage, uint32_t registers)
        : DeviceShader(nullptr, stage)
    {
        set_id(id);
        set_declared_registers(registers);
    }

    int32_t type_id() const override { return -1; }
    void activate() override {}
};

} // namespace kq::data_generator

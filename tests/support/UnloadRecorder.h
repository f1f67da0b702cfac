#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::test {

// A resource context that makes nothing and logs "<label> <device index>"
// for every unload, so tests can see the order of unloads among other events.
class UnloadRecorder : public resource_manager::BaseResourceContext
{
public:
    UnloadRecorder(std::string label, std::vector<std::string>& log)
        : BaseResourceContext(nullptr)
        , m_label(std::move(label))
        , m_log(log)
    {
    }

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID&) override
    {
        return nullptr;
    }

    void unload_device(uint8_t index) override { m_log.push_back(m_label + " " + std::to_string(index)); }

protected:
    std::string m_label;
    std::vector<std::string>& m_log;
};

} // namespace kq::test

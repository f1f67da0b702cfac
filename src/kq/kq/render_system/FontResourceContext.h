#pragma once

#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::render_system {

// Creates the bitmap fonts ("rt_font") and their character tables
// ("rt_font_implementation"). The cache keeps one master copy per font and
// hands out copies of it; tables are handed out themselves.
class FontResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit FontResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // A font is built on the device of the id's device index (the engine
    // exception when there is none); no file throws the engine exception;
    // another type gives an empty pointer.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    std::shared_ptr<resource_manager::BaseResource> get_resource(const resource_manager::ResourceID& id) override;
};

} // namespace kq::render_system

#pragma once

#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::render_system {

// Creates TrueType font descriptions ("rt_true_type_font"). A missing file
// is no error: the fonts manager learns from the empty pointer that the font
// must be rendered.
class TrueTypeFontResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit TrueTypeFontResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

} // namespace kq::render_system

#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class Animation;

// Creates the layered animations. Both animation types read the binary form;
// "rt_xml_layered_animation" only makes an animation save itself as XML.
class AnimationResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit AnimationResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Empty when the file does not open; a damaged file throws the archive
    // library's exception.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

// The layered animation of that name ("rt_layered_animation", device 0),
// cached or loaded; empty when it has no file.
std::shared_ptr<Animation> get_layered_animation(const std::string& name);

} // namespace kq::base_game

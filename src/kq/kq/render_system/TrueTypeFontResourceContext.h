#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::render_system {

class TrueTypeFont;

// Creates TrueType font descriptions ("rt_true_type_font"). A missing file
// is no error: the fonts manager learns from the empty pointer that the font
// must be rendered.
class TrueTypeFontResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit TrueTypeFontResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    bool store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource) override;
    void reload_resources() override;

private:
    // A description as parsed, with the text it came from: only the same text is not parsed again.
    struct Parsed
    {
        std::shared_ptr<const TrueTypeFont> m_font;
        std::string m_text;
    };

    // Every level asks again for the fonts the last one unloaded: a text
    // parsed before is not parsed again.
    std::map<resource_manager::ResourceID, Parsed> m_parsed;
};

} // namespace kq::render_system

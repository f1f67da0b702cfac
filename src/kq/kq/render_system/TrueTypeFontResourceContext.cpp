#include "kq/render_system/TrueTypeFontResourceContext.h"

#include <exception>

#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::render_system {

TrueTypeFontResourceContext::TrueTypeFontResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> TrueTypeFontResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        return nullptr;
    }
    auto font = std::make_shared<TrueTypeFont>();
    font->set_id(id);
    font->set_size(resource_manager::stream_length(*stream));
    try {
        font->load(*stream);
    } catch (const std::exception&) {
        // A description the archive reader refuses (cut short by a run that
        // died while writing it) counts as missing: the font is rendered anew.
        return nullptr;
    }
    return font;
}

} // namespace kq::render_system

#include "kq/render_system/TrueTypeFontResourceContext.h"

#include <exception>
#include <sstream>
#include <string>

#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/ResourceLock.h"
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
    const resource_manager::ResourceLock lock;
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    // Too large a file counts as missing.
    if (!stream || resource_manager::stream_size(*stream) > TrueTypeFont::max_file_size) {
        return nullptr;
    }
    const uint32_t size = resource_manager::stream_length(*stream);
    // Reading the text is cheap next to parsing it: it says whether the file is the one parsed before.
    // In one read of the known size: a growing string stream copies it over and over.
    std::string text(size_t(resource_manager::stream_size(*stream)), '\0');
    stream->read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(stream->gcount()));
    const auto parsed = m_parsed.find(id);
    if (parsed != m_parsed.end() && parsed->second.m_text == text) {
        auto font = std::make_shared<TrueTypeFont>(*parsed->second.m_font);
        font->set_id(id);
        font->set_size(size);
        return font;
    }
    m_parsed.erase(id);
    auto font = std::make_shared<TrueTypeFont>();
    font->set_id(id);
    font->set_size(size);
    try {
        std::istringstream in(text);
        font->load(in);
    } catch (const std::exception&) {
        // A description the archive reader refuses (cut short by a run that
        // died while writing it) counts as missing: the font is rendered anew.
        return nullptr;
    }
    m_parsed[id] = {std::make_shared<TrueTypeFont>(*font), std::move(text)};
    return font;
}

bool TrueTypeFontResourceContext::store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource)
{
    const resource_manager::ResourceLock lock;
    if (resource) {
        m_parsed.erase(resource->id());
    }
    return BaseResourceContext::store_resource(resource);
}

void TrueTypeFontResourceContext::reload_resources()
{
    const resource_manager::ResourceLock lock;
    m_parsed.clear();
    BaseResourceContext::reload_resources();
}

} // namespace kq::render_system

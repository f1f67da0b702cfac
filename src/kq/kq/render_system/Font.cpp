/*
 * Implements the bitmap font resource: its construction, copying and XML streaming, plus the
 * helpers its serialisation templates call. Saving throws through written_instance or
 * implementation_id when the material instance or the character table is missing. Loading resolves
 * the table's id through the current resource context manager.
 */
#include "kq/render_system/Font.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/Exception.h"
#include "kq/resource_manager/ResourceArchive.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(Font)

Font::Font(graphics::GraphicsDevice* device)
    : material_instance(std::make_shared<MaterialInstance>()), text_primitive(device)
{
}

std::shared_ptr<Font> Font::clone() const
{
    auto copy = std::make_shared<Font>(text_primitive.device());
    copy->set_id(id());
    copy->set_size(size());
    // Only the table pointer is copied, so every copy shares one character table.
    copy->implementation = implementation;
    // The material is cloned, so each copy can change its own. A source without a material gives
    // the copy a fresh default instance.
    copy->material_instance = material_instance ? material_instance->clone() : std::make_shared<MaterialInstance>();
    copy->m_space_interval = m_space_interval;
    copy->m_horizontal_interval = m_horizontal_interval;
    return copy;
}

void Font::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void Font::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

const MaterialInstance& Font::written_instance() const
{
    if (!material_instance) {
        KQ_THROW_UNREACHABLE("Font: no material instance to write");
    }
    return *material_instance;
}

const resource_manager::ResourceID& Font::implementation_id() const
{
    if (!implementation) {
        KQ_THROW_UNREACHABLE("Font: no character table to write");
    }
    return implementation->id();
}

std::shared_ptr<FontImplementation> Font::find_implementation(const resource_manager::ResourceID& id)
{
    const auto manager = resource_manager::ResourceContextManager::current();
    // With no current manager, or a resource of another type under that id, the font ends up with
    // no table instead of throwing.
    return manager ? std::dynamic_pointer_cast<FontImplementation>(manager->get_resource(id)) : nullptr;
}

} // namespace kq::render_system

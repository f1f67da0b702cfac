/*
 * Default behaviour for resources: a zero size until a context sets it, memberwise copies, and
 * load and save that do nothing, for types that read or write no stream.
 */
#include "kq/resource_manager/BaseResource.h"

namespace kq::resource_manager {

BaseResource::BaseResource()
    : m_resource_size(0)
{
}

BaseResource::BaseResource(const BaseResource& other) = default;
BaseResource& BaseResource::operator=(const BaseResource& other) = default;
BaseResource::~BaseResource() = default;

void BaseResource::load(std::istream& /*stream*/)
{
}

void BaseResource::save(std::ostream& /*stream*/)
{
}

} // namespace kq::resource_manager

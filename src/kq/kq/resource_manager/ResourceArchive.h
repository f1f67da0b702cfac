#pragma once

#include <istream>
#include <ostream>

#include <boost/serialization/nvp.hpp>

#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

namespace kq::resource_manager {

// Every resource file holds the resource as the single value "_this".
// Reading goes through the wrapper so nested ids get the resource's device.
template <class InputArchive, class Resource>
void read_this(Resource& resource, std::istream& stream)
{
    ResourceInputArchiveWrapper<InputArchive> archive(stream, resource.id().device_index());
    archive >> boost::serialization::make_nvp("_this", resource);
    archive.finish();
}

template <class OutputArchive, class Resource>
void write_this(const Resource& resource, std::ostream& stream)
{
    OutputArchive archive(stream);
    archive << boost::serialization::make_nvp("_this", resource);
}

} // namespace kq::resource_manager

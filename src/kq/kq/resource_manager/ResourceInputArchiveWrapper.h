#pragma once

#include <cstdint>
#include <istream>

#include <boost/archive/xml_iarchive.hpp>

#include "kq/resource_manager/BinaryInputArchive.h"

namespace kq::resource_manager {

// An input archive that also knows the device index of the resource being
// loaded, so the ids read inside it name resources of the same device.
// The archive header is read and checked on construction; `finish` checks
// what follows the last value. A damaged end of an XML file therefore raises
// the archive exception there instead of inside a destructor.
// The library's XML end-tag check reads the expected name at the index of
// the tag's length, past a short name's end; it is off unless asked for by a
// reader whose expected names all lie in padded buffers.
template <class Archive>
class ResourceInputArchiveWrapper : public Archive
{
public:
    ResourceInputArchiveWrapper(std::istream& stream, uint8_t device_index, bool check_end_tags = false);

    uint8_t device_index() const { return m_device_index; }

    void finish();

private:
    uint8_t m_device_index;
};

template <>
ResourceInputArchiveWrapper<boost::archive::xml_iarchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                                       uint8_t device_index,
                                                                                       bool check_end_tags);
template <>
void ResourceInputArchiveWrapper<boost::archive::xml_iarchive>::finish();
template <>
ResourceInputArchiveWrapper<BinaryInputArchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                              uint8_t device_index,
                                                                              bool check_end_tags);
template <>
void ResourceInputArchiveWrapper<BinaryInputArchive>::finish();

extern template class ResourceInputArchiveWrapper<boost::archive::xml_iarchive>;
extern template class ResourceInputArchiveWrapper<BinaryInputArchive>;

// The device index that ids read from this archive get: the wrapper's, or 0
// (no device) for a plain archive.
template <class Archive>
uint8_t archive_device_index(Archive& archive)
{
    if (auto* wrapper = dynamic_cast<ResourceInputArchiveWrapper<Archive>*>(&archive)) {
        return wrapper->device_index();
    }
    return 0;
}

} // namespace kq::resource_manager

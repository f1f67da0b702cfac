#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/basic_xml_grammar.hpp>
#include <boost/archive/xml_archive_exception.hpp>

namespace kq::resource_manager {

// The library checks the XML closing tag in the archive's destructor, where a
// failure would end the process; with no_header we read the header here and
// check the end in finish().
template <>
ResourceInputArchiveWrapper<boost::archive::xml_iarchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                                       uint8_t device_index)
    : boost::archive::xml_iarchive(stream, boost::archive::no_header), m_device_index(device_index)
{
    this->init();
}

template <>
void ResourceInputArchiveWrapper<boost::archive::xml_iarchive>::finish()
{
    if (!this->gimpl->windup(this->get_is())) {
        throw boost::archive::xml_archive_exception(boost::archive::xml_archive_exception::xml_archive_parsing_error);
    }
}

// Not for untrusted files: the library's binary reader sizes every string
// (the header's signature first) by its stored length before reading it, and
// only a separate archive class could change that. The data files are XML.
template <>
ResourceInputArchiveWrapper<boost::archive::binary_iarchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                                          uint8_t device_index)
    : boost::archive::binary_iarchive(stream), m_device_index(device_index)
{
}

template <>
void ResourceInputArchiveWrapper<boost::archive::binary_iarchive>::finish()
{
}

template class ResourceInputArchiveWrapper<boost::archive::xml_iarchive>;
template class ResourceInputArchiveWrapper<boost::archive::binary_iarchive>;

} // namespace kq::resource_manager

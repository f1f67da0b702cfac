#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/basic_xml_grammar.hpp>
#include <boost/archive/xml_archive_exception.hpp>

namespace kq::resource_manager {

// The library checks the XML closing tag in the archive's destructor, where a
// failure would end the process; with no_header we read the header here and
// check the end in finish(). Without the end-tag check values are still read
// by position, and a damaged structure still fails to parse.
template <>
ResourceInputArchiveWrapper<boost::archive::xml_iarchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                                       uint8_t device_index,
                                                                                       bool check_end_tags)
    : boost::archive::xml_iarchive(stream, boost::archive::no_header
                                               | (check_end_tags ? 0u : unsigned(boost::archive::no_xml_tag_checking)))
    , m_device_index(device_index)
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

template <>
ResourceInputArchiveWrapper<BinaryInputArchive>::ResourceInputArchiveWrapper(std::istream& stream,
                                                                              uint8_t device_index,
                                                                              bool /*check_end_tags*/)
    : BinaryInputArchive(stream), m_device_index(device_index)
{
}

template <>
void ResourceInputArchiveWrapper<BinaryInputArchive>::finish()
{
}

template class ResourceInputArchiveWrapper<boost::archive::xml_iarchive>;
template class ResourceInputArchiveWrapper<BinaryInputArchive>;

} // namespace kq::resource_manager

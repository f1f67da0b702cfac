#pragma once

#include <istream>
#include <string>

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>

namespace kq::resource_manager {

// Reads the serialisation library's binary archives, but a string is read in
// pieces as its bytes arrive instead of being sized by its stored length
// first, so a damaged length fails when the data runs out rather than by
// exhausting memory. The header's signature goes through the same path.
// A flag is read as a byte that must be 0 or 1, never as a damaged bool.
// The format is the library's own (its binary writer writes these files).
class BinaryInputArchive
    : public boost::archive::binary_iarchive_impl<BinaryInputArchive, std::istream::char_type,
                                                  std::istream::traits_type>
{
    using Base = boost::archive::binary_iarchive_impl<BinaryInputArchive, std::istream::char_type,
                                                      std::istream::traits_type>;
    friend class boost::archive::detail::interface_iarchive<BinaryInputArchive>;
    friend class boost::archive::basic_binary_iarchive<BinaryInputArchive>;
    friend class boost::archive::basic_binary_iprimitive<BinaryInputArchive, std::istream::char_type,
                                                         std::istream::traits_type>;
    friend class boost::archive::load_access;

public:
    explicit BinaryInputArchive(std::istream& stream, unsigned int flags = 0);

protected:
    using Base::load;
    void load(std::string& text);
    void load(std::wstring& text);
    void load(bool& value);
    void load(boost::archive::tracking_type& value);
};

} // namespace kq::resource_manager

BOOST_SERIALIZATION_REGISTER_ARCHIVE(kq::resource_manager::BinaryInputArchive)

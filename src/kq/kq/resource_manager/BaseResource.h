#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/nvp.hpp>

#include "kq/resource_manager/ResourceID.h"

namespace kq::resource_manager {

// The base of every asset: named by its id, sized by the stream it was last
// loaded from or saved to. Held by shared pointers.
class BaseResource
{
public:
    BaseResource();
    BaseResource(const BaseResource& other);
    BaseResource& operator=(const BaseResource& other);
    virtual ~BaseResource();

    virtual int32_t type_id() const = 0;
    virtual void load(std::istream& stream);
    virtual void save(std::ostream& stream);

    void set_id(const ResourceID& id) { m_id = id; }
    const ResourceID& id() const { return m_id; }

    // Written by the resource contexts.
    uint32_t size() const { return m_resource_size; }
    void set_size(uint32_t size) { m_resource_size = size; }

private:
    friend class boost::serialization::access;

    // The "Base" part of every resource file is empty.
    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }

    ResourceID m_id;
    uint32_t m_resource_size;
};

} // namespace kq::resource_manager

BOOST_SERIALIZATION_ASSUME_ABSTRACT(kq::resource_manager::BaseResource)

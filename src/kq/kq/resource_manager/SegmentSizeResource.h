#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::resource_manager {

// The expected byte total of the loading segment named like the resource
// ("rt_segment"); a loading screen shows progress against it.
class SegmentSizeResource : public BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    // Always device 0, whatever device it was asked for with.
    explicit SegmentSizeResource(const std::string& name = std::string());

    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    uint32_t m_size;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_size", m_size);
    }
};

} // namespace kq::resource_manager

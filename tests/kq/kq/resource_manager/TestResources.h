#pragma once

#include <iterator>
#include <memory>
#include <string>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/ResourceArchive.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::resource_manager::testing {

// A resource whose content is the whole stream as text.
class TextResource : public BaseResource
{
public:
    int32_t type_id() const override { return 1001; }
    void load(std::istream& stream) override
    {
        m_text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        ++m_loads;
    }
    void save(std::ostream& stream) override { stream << m_text; }

    std::string m_text;
    int m_loads = 0;
};

// An XML resource that refers to another resource by id, the way materials
// refer to effects: the id is read with the archive's device index and the
// resource is asked for at once.
class LinkResource : public BaseResource
{
public:
    int32_t type_id() const override { return 1002; }
    void load(std::istream& stream) override { read_this<boost::archive::xml_iarchive>(*this, stream); }
    void save(std::ostream& stream) override { write_this<boost::archive::xml_oarchive>(*this, stream); }

    std::string m_label;
    ResourceID m_child_id;
    std::shared_ptr<BaseResource> m_child;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive << boost::serialization::make_nvp("m_label", m_label);
        archive << boost::serialization::make_nvp("m_child", m_child_id);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive >> boost::serialization::make_nvp("m_label", m_label);
        ResourceID child(archive_device_index(archive));
        archive >> boost::serialization::make_nvp("m_child", child);
        m_child_id = child;
        if (!child.m_name.empty()) {
            m_child = ResourceContextManager::current()->get_resource(child);
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The usual creation step of a context, for any resource class.
template <class Resource>
class TestContext : public BaseResourceContext
{
public:
    using BaseResourceContext::BaseResourceContext;

    std::shared_ptr<BaseResource> on_create_resource(const ResourceID& id) override
    {
        ++m_creations;
        const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
        if (!stream) {
            return nullptr;
        }
        auto resource = std::make_shared<Resource>();
        resource->set_id(id);
        resource->set_size(stream_length(*stream));
        resource->load(*stream);
        return resource;
    }

    int m_creations = 0;
};

// The XML text of a link resource, written by the engine itself.
inline std::string link_xml(const std::string& label, const ResourceID& child)
{
    LinkResource resource;
    resource.m_label = label;
    resource.m_child_id = child;
    std::ostringstream out;
    resource.save(out);
    return out.str();
}

} // namespace kq::resource_manager::testing

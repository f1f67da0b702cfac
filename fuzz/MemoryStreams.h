#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/system_tools/Utf8.h"

namespace fuzz {

// Read-only files in memory, keyed by type name and resource name.
class MemoryStreams : public kq::resource_manager::BaseResourceStreamManager
{
public:
    using ResourceID = kq::resource_manager::ResourceID;

    void put(const std::string& type, const std::string& name, std::string content)
    {
        m_files[{type, name}] = std::move(content);
    }

    std::shared_ptr<std::istream> open_input(const ResourceID& id) override
    {
        const auto found = m_files.find({id.type().name(), id.m_name});
        return found == m_files.end() ? nullptr : std::make_shared<std::istringstream>(found->second);
    }
    std::shared_ptr<std::ostream> open_output(const ResourceID&) override { return nullptr; }
    std::shared_ptr<std::wistream> open_wide_input(const ResourceID&) override { return nullptr; }
    std::shared_ptr<std::wostream> open_wide_output(const ResourceID&) override { return nullptr; }
    kq::file_system::Url resource_url(const ResourceID& id) override
    {
        return kq::file_system::Url(L"mem://" + kq::system_tools::from_utf8(id.type().name() + "/" + id.m_name));
    }
    kq::file_system::Url type_url(const kq::low_level_logic::NamedId& type) override
    {
        return kq::file_system::Url(L"mem://" + kq::system_tools::from_utf8(type.name()));
    }
    bool last_write_time(const ResourceID& id, int64_t& time) override
    {
        if (!m_files.count({id.type().name(), id.m_name})) {
            return false;
        }
        time = 0;
        return true;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_files;
};

} // namespace fuzz

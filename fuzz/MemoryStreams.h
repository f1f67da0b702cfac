/*
 * Serves resource files from memory to a resource stream manager. Files live in two maps keyed by
 * (type name, resource name): read-only files and a writable folder. `open_input` prefers the
 * writable copy unless that key was passed over, and records in `m_read_writable` which map served
 * it, so a target can check afterwards where a resource came from. Every open returns a new string
 * stream over a copy of the content, so readers never share a position. Output and wide streams
 * are never available, and URLs are built only from the names.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/system_tools/Utf8.h"

namespace fuzz {

// Read-only files in memory, keyed by type name and resource name, with the
// files of a writable folder read before them as the game's streams do.
class MemoryStreams : public kq::resource_manager::BaseResourceStreamManager
{
public:
    using ResourceID = kq::resource_manager::ResourceID;
    using Key = std::pair<std::string, std::string>;

    void put(const std::string& type, const std::string& name, std::string content)
    {
        // A second put under the same key replaces the earlier content.
        m_files[{type, name}] = std::move(content);
    }

    void put_writable(const std::string& type, const std::string& name, std::string content)
    {
        m_writable[{type, name}] = std::move(content);
    }

    std::shared_ptr<std::istream> open_input(const ResourceID& id) override
    {
        const Key key(id.type().name(), id.m_name);
        // A key given to pass_over_writable gets nullptr here, so it falls through to the
        // read-only file.
        if (auto writable = open_writable_input(id)) {
            m_read_writable[key] = true;
            return writable;
        }
        const auto found = m_files.find(key);
        if (found == m_files.end()) {
            // When neither map has the key, m_read_writable keeps whatever it held for that key
            // before.
            return nullptr;
        }
        m_read_writable[key] = false;
        return std::make_shared<std::istringstream>(found->second);
    }

    std::shared_ptr<std::istream> open_writable_input(const ResourceID& id) override
    {
        const Key key(id.type().name(), id.m_name);
        const auto found = m_writable.find(key);
        if (found == m_writable.end() || m_passed_over.count(key) != 0) {
            return nullptr;
        }
        return std::make_shared<std::istringstream>(found->second);
    }

    // Nothing shown removes a key from this set, so passing over lasts for the object's lifetime.
    void pass_over_writable(const ResourceID& id) override { m_passed_over.insert({id.type().name(), id.m_name}); }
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
        // Only read-only files report a time, always 0. A file held only in the writable map gives
        // false.
        if (!m_files.count({id.type().name(), id.m_name})) {
            return false;
        }
        time = 0;
        return true;
    }

    // Whether the last file opened for reading under a key was the writable folder's.
    std::map<Key, bool> m_read_writable;

private:
    std::map<Key, std::string> m_files;
    std::map<Key, std::string> m_writable;
    std::set<Key> m_passed_over;
};

} // namespace fuzz

/*
 * Keeps files in memory as a map from (type name, resource name) to content, guarded by a mutex.
 * open_input hands out a copy of the content. open_output hands out a string stream whose deleter
 * stores the written text as the file once the last owner releases it. m_writable and
 * m_writes_fail make outputs fail to open or fail to write. Atomic counters record every input and
 * output open attempt. Wide streams are never provided.
 */
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/system_tools/Utf8.h"

namespace kq::resource_manager::testing {

// Files in memory, keyed by (type name, resource name); counts every open.
class FakeResourceStreamManager : public BaseResourceStreamManager
{
public:
    using Key = std::pair<std::string, std::string>;

    void put(const std::string& type, const std::string& name, const std::string& content)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[Key(type, name)] = content;
    }

    void remove(const std::string& type, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.erase(Key(type, name));
    }

    bool has(const std::string& type, const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files.count(Key(type, name)) != 0;
    }

    std::string content(const std::string& type, const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(Key(type, name));
        return found == m_files.end() ? std::string() : found->second;
    }

    std::shared_ptr<std::istream> open_input(const ResourceID& id) override
    {
        // Counted before the lookup, so a missing file still counts as an open. A context that
        // retries missing files shows one count per request.
        ++m_input_opens;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(key_of(id));
        if (found == m_files.end()) {
            return nullptr;
        }
        // The stream holds its own copy of the content, so a later put or remove does not change a
        // stream already open.
        return std::make_shared<std::istringstream>(found->second);
    }

    // The written bytes become the file when the stream is released.
    std::shared_ptr<std::ostream> open_output(const ResourceID& id) override
    {
        // Counted even when the output is then refused.
        ++m_output_opens;
        if (!m_writable) {
            return nullptr;
        }
        if (m_writes_fail) {
            // Without a buffer every write fails, and nothing becomes the file.
            return std::make_shared<std::ostream>(nullptr);
        }
        const Key key = key_of(id);
        // The deleter captures this, so the manager must outlive every output it hands out. Until
        // release, readers see the old content. put takes the mutex itself, so it is not held
        // here.
        return std::shared_ptr<std::ostringstream>(new std::ostringstream, [this, key](std::ostringstream* stream) {
            put(key.first, key.second, stream->str());
            delete stream;
        });
    }

    std::shared_ptr<std::wistream> open_wide_input(const ResourceID& /*id*/) override { return nullptr; }
    std::shared_ptr<std::wostream> open_wide_output(const ResourceID& /*id*/) override { return nullptr; }

    file_system::Url resource_url(const ResourceID& id) override
    {
        return file_system::Url(L"mem://" + system_tools::from_utf8(id.type().name() + "/" + id.m_name));
    }

    file_system::Url type_url(const low_level_logic::NamedId& type) override
    {
        return file_system::Url(L"mem://" + system_tools::from_utf8(type.name()));
    }

    bool last_write_time(const ResourceID& id, int64_t& time) override
    {
        if (!has(id.type().name(), id.m_name)) {
            return false;
        }
        // Every present file reports time 0, so a change to a file never shows as a change of
        // write time here.
        time = 0;
        return true;
    }

    // Atomic so opens from several threads count correctly without taking the mutex.
    std::atomic<int> m_input_opens{0};
    std::atomic<int> m_output_opens{0};
    bool m_writable = true;
    // Outputs open, but every write to them fails, as on a full disk.
    bool m_writes_fail = false;

private:
    static Key key_of(const ResourceID& id) { return Key(id.type().name(), id.m_name); }

    // mutable so the const members has and content can lock it.
    mutable std::mutex m_mutex;
    std::map<Key, std::string> m_files;
};

} // namespace kq::resource_manager::testing

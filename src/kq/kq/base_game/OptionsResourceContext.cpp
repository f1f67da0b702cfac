/*
 * Loads and stores options sets for the resource manager. Before reading, a user file older than
 * its default copy is replaced by that copy through a temporary file. A file too large or
 * unopenable is set aside; when that fails, the id is kept and answered with an empty set, and the
 * file is set aside again before the next store.
 */
#include "kq/base_game/OptionsResourceContext.h"

#include <exception>

#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/StoreThroughTemporaryFile.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

namespace {

const char* const temporary_name = "temp_options_file";

} // namespace

OptionsResourceContext::OptionsResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

// Before the default can replace it: a newer default must not be copied over it either.
bool OptionsResourceContext::is_unreadable(const resource_manager::ResourceID& id)
{
    int64_t time = 0;
    // When no write time is available, the file is treated as readable.
    if (!stream_manager()->last_write_time(id, time)) {
        return false;
    }
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    // A stream that cannot be opened counts as unreadable too.
    return !stream || resource_manager::stream_size(*stream) > OptionsFile::max_file_size;
}

std::shared_ptr<resource_manager::BaseResource> OptionsResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    if (is_unreadable(id)) {
        // When setting aside succeeds, loading continues below as usual.
        if (!m_damaged.set_aside(*stream_manager(), id)) {
            // Remembered so that store_resource retries setting the damaged file aside before
            // writing over it.
            m_kept.insert(id);
            auto resource = std::make_shared<OptionsFile>();
            resource->set_id(id);
            return resource;
        }
    }
    refresh_from_default(id);
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        return nullptr;
    }
    auto resource = std::make_shared<OptionsFile>();
    resource->set_id(id);
    resource->set_size(resource_manager::stream_length(*stream));
    // The size is checked again because refresh_from_default may have replaced the file since the
    // check above.
    if (resource_manager::stream_size(*stream) <= OptionsFile::max_file_size) {
        resource->load(*stream);
    }
    return resource;
}

bool OptionsResourceContext::store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource)
{
    resource_manager::ResourceLock lock;
    const resource_manager::ResourceID& id = resource->id();
    m_cache[id] = resource;
    if (m_kept.count(id) != 0) {
        if (!m_damaged.set_aside(*stream_manager(), id)) {
            // The damaged file still stands, so it is not overwritten; the id stays kept for the
            // next attempt.
            return false;
        }
        m_kept.erase(id);
    }
    return store_through_temporary_file(*stream_manager(), *resource, temporary_name);
}

void OptionsResourceContext::refresh_from_default(const resource_manager::ResourceID& id)
{
    const resource_manager::ResourceID default_id(rt_default_options_id(), id.m_name, 0);
    int64_t default_time = 0;
    int64_t user_time = 0;
    if (!stream_manager()->last_write_time(default_id, default_time)) {
        return;
    }
    const bool user_exists = stream_manager()->last_write_time(id, user_time);
    // Equal times count as current, so a default with the same time never overwrites the user's
    // file.
    if (user_exists && user_time >= default_time) {
        return;
    }
    // Copied beside the user's file and then put in its place, so a failed
    // copy leaves the user's file as it was.
    const auto& files = file_system::FileSystemManager::instance();
    const file_system::Url temporary = stream_manager()->resource_url(
        resource_manager::ResourceID(id.type(), temporary_name, id.device_index()));
    bool copied = false;
    try {
        copied = files.copy_file(stream_manager()->resource_url(default_id), temporary, true);
    } catch (const std::exception&) {
        // The disk reports a failed copy by throwing; the user's file stays.
    }
    if (!copied || !files.replace_file(temporary, stream_manager()->resource_url(id))) {
        // Removing the temporary after any failure leaves no partial copy behind.
        files.remove_file(temporary);
    }
}

// Null when no resource context manager is current or the resource is not an OptionsFile.
std::shared_ptr<OptionsFile> get_options_file(const std::string& file_name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<OptionsFile>(
        manager->get_resource(resource_manager::ResourceID(rt_options_id(), file_name, 0)));
}

} // namespace kq::base_game

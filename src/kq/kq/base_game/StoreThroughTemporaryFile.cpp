#include "kq/base_game/StoreThroughTemporaryFile.h"

#include <memory>
#include <ostream>

#include "kq/file_system/CommittableStream.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

namespace {

// Saves and commits, releasing the stream before returning so the file is
// closed before anything renames or removes it (a by-value parameter may
// live until the caller's full expression ends, so it is reset here).
bool save_into(std::shared_ptr<std::ostream>& stream, resource_manager::BaseResource& resource)
{
    try {
        resource.save(*stream);
    } catch (...) {
        stream.reset();
        throw;
    }
    resource.set_size(resource_manager::stream_length(*stream));
    bool written;
    if (auto* committable = dynamic_cast<file_system::CommittableStream*>(stream.get())) {
        written = committable->commit();
    } else {
        stream->flush();
        written = !stream->fail();
    }
    stream.reset();
    return written;
}

// Removes the temporary file on every way out, a throwing save included.
class TemporaryFileRemover
{
public:
    explicit TemporaryFileRemover(file_system::Url url) : m_url(std::move(url)) {}
    ~TemporaryFileRemover() { file_system::FileSystemManager::instance().remove_file(m_url); }

    TemporaryFileRemover(const TemporaryFileRemover&) = delete;
    TemporaryFileRemover& operator=(const TemporaryFileRemover&) = delete;

private:
    file_system::Url m_url;
};

} // namespace

bool store_through_temporary_file(resource_manager::BaseResourceStreamManager& streams,
                                  resource_manager::BaseResource& resource, const std::string& temporary_name)
{
    const resource_manager::ResourceID& id = resource.id();
    const resource_manager::ResourceID temporary_id(id.type(), temporary_name, id.device_index());

    std::shared_ptr<std::ostream> temporary = streams.open_output(temporary_id);
    if (!temporary) {
        std::shared_ptr<std::ostream> direct = streams.open_output(id);
        return direct && save_into(direct, resource);
    }
    const file_system::Url temporary_url = streams.resource_url(temporary_id);
    TemporaryFileRemover remover(temporary_url);
    return save_into(temporary, resource)
        && file_system::FileSystemManager::instance().replace_file(temporary_url, streams.resource_url(id));
}

} // namespace kq::base_game

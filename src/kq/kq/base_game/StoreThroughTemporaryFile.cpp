#include "kq/base_game/StoreThroughTemporaryFile.h"

#include <exception>
#include <memory>
#include <ostream>
#include <sstream>

#include "kq/Throwable.h"
#include "kq/file_system/CommittableStream.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

namespace {

// A write that fails part-way surfaces as an archive's exception or as a
// failed stream; either way the save did not happen and the game goes on.
bool save_whole(std::ostream& stream, resource_manager::BaseResource& resource)
{
    try {
        resource.save(stream);
        return true;
    } catch (const std::exception&) {
    } catch (const Throwable&) {
    }
    return false;
}

// Saves and commits, releasing the stream before returning so the file is
// closed before anything renames or removes it (a by-value parameter may
// live until the caller's full expression ends, so it is reset here).
bool save_into(std::shared_ptr<std::ostream>& stream, resource_manager::BaseResource& resource)
{
    if (!save_whole(*stream, resource)) {
        stream.reset();
        return false;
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

// The real file itself: the whole save is made first, and the file system
// reserves its room before the old content changes, so a full disk never
// leaves the file cut short.
bool save_in_place(resource_manager::BaseResourceStreamManager& streams, resource_manager::BaseResource& resource)
{
    std::ostringstream bytes(std::ios_base::out | std::ios_base::binary);
    if (!save_whole(bytes, resource) || !bytes) {
        return false;
    }
    const std::string saved = bytes.str();
    resource.set_size(static_cast<uint32_t>(saved.size()));
    return file_system::FileSystemManager::instance().overwrite_file(streams.resource_url(resource.id()), saved);
}

// Removes the temporary file on every way out, a throwing save included.
class TemporaryFileRemover
{
public:
    explicit TemporaryFileRemover(file_system::Url url) : m_url(std::move(url)) {}
    // The disk reports some failures by throwing; a file left behind is the
    // lesser harm there.
    ~TemporaryFileRemover()
    {
        try {
            file_system::FileSystemManager::instance().remove_file(m_url);
        } catch (const std::exception&) {
        }
    }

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

    // A new file of our own, whatever a crash or someone else left at its
    // name; the rename below then puts a regular file in the real file's
    // place, even where a link stood.
    const file_system::Url temporary_url = streams.resource_url(temporary_id);
    std::shared_ptr<std::ostream> temporary = file_system::FileSystemManager::instance().open_new_output(temporary_url);
    if (!temporary) {
        return save_in_place(streams, resource);
    }
    TemporaryFileRemover remover(temporary_url);
    return save_into(temporary, resource)
        && file_system::FileSystemManager::instance().replace_file(temporary_url, streams.resource_url(id));
}

} // namespace kq::base_game

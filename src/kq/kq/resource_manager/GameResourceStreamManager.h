#pragma once

#include <mutex>
#include <set>
#include <string>

#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourcePathManager.h"

namespace kq::resource_manager {

// Opens resource files through the file-system registry at the Urls the
// path manager gives. A name that would leave its folder opens nothing, like
// a missing file; a type without a folder raises the path manager's exception.
// A type with a writable folder is read from there when a regular file opens
// there (nothing else at the name is read: a folder, a pipe, a link that
// leads nowhere), else from its own folder, and written only there (the
// folder is made when missing).
class GameResourceStreamManager : public BaseResourceStreamManager
{
public:
    // A copy of the folder table as it is now: the stream manager outlives
    // the application that filled it.
    explicit GameResourceStreamManager(ResourcePathManager paths);

    std::shared_ptr<std::istream> open_input(const ResourceID& id) override;
    std::shared_ptr<std::ostream> open_output(const ResourceID& id) override;
    std::shared_ptr<std::wistream> open_wide_input(const ResourceID& id) override;
    std::shared_ptr<std::wostream> open_wide_output(const ResourceID& id) override;
    file_system::Url resource_url(const ResourceID& id) override;
    file_system::Url type_url(const low_level_logic::NamedId& type) override;
    bool last_write_time(const ResourceID& id, int64_t& time) override;
    std::shared_ptr<std::istream> open_writable_input(const ResourceID& id) override;
    void pass_over_writable(const ResourceID& id) override;

private:
    // False for a refused name; throws for a type without a folder.
    bool url_of(const ResourceID& id, file_system::Url& url) const;
    // The writable folder's file, for a valid name of a type that has one.
    bool writable_url_of(const ResourceID& id, file_system::Url& url) const;
    // The writable folder's file, unless the id is passed over.
    bool writable_input_url_of(const ResourceID& id, file_system::Url& url) const;
    // Where an id's file is read from: the writable folder's when a regular file opens there.
    bool input_url_of(const ResourceID& id, file_system::Url& url) const;
    bool output_url_of(const ResourceID& id, file_system::Url& url) const;
    void read_writable_again(const ResourceID& id);

    const ResourcePathManager m_paths;
    // The writable folder's files passed over, whatever device asks. Loading
    // threads and the main thread read and write it.
    mutable std::mutex m_passed_over_mutex;
    std::set<std::wstring> m_passed_over;
};

} // namespace kq::resource_manager

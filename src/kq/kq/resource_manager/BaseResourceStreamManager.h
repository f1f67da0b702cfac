#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "kq/file_system/Url.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::resource_manager {

// Opens the file of a resource id. Every open returns an empty pointer when
// the file cannot be opened (or its name is refused); nothing throws for that.
class BaseResourceStreamManager
{
public:
    virtual ~BaseResourceStreamManager() = default;

    virtual std::shared_ptr<std::istream> open_input(const ResourceID& id) = 0;
    virtual std::shared_ptr<std::ostream> open_output(const ResourceID& id) = 0;
    virtual std::shared_ptr<std::wistream> open_wide_input(const ResourceID& id) = 0;
    virtual std::shared_ptr<std::wostream> open_wide_output(const ResourceID& id) = 0;
    // The Url of the id's file: its type's folder, "/", its name.
    virtual file_system::Url resource_url(const ResourceID& id) = 0;
    virtual file_system::Url type_url(const low_level_logic::NamedId& type) = 0;
    // Seconds since 1970 UTC; `time` is written only when the file exists.
    virtual bool last_write_time(const ResourceID& id, int64_t& time) = 0;

    // Types whose files are also made at run time have a writable folder,
    // read before their own (see GameResourceStreamManager); these have none.
    // The id's file in that folder, when a regular file opens there and the
    // id is not passed over.
    virtual std::shared_ptr<std::istream> open_writable_input(const ResourceID& /*id*/) { return nullptr; }
    // From now on the id is read from its type's own folder, whatever stands
    // at its name in the writable folder, until an output of it opens.
    virtual void pass_over_writable(const ResourceID& /*id*/) {}
};

} // namespace kq::resource_manager

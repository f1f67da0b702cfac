#pragma once

#include <string>

#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"

namespace kq::base_game {

// Saves a resource so that its file is always either the previous save or the
// new one whole: the new file is made afresh as temporary_name in the same
// folder, committed, then put in the real file's place in one step. The
// temporary file never remains. When it cannot be made, the real file is
// written directly, never cut short by a disk too full for the new content;
// a crash during that write can leave it part old, part new. Neither way
// writes through a link. False, never an exception, when the save did not
// reach the real file.
bool store_through_temporary_file(resource_manager::BaseResourceStreamManager& streams,
                                  resource_manager::BaseResource& resource, const std::string& temporary_name);

} // namespace kq::base_game

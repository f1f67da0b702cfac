#pragma once

#include <map>
#include <string>

#include "kq/file_system/Url.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/NamedIdNameLess.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::resource_manager {

// Turns resource ids into the Urls of their files: the folder of the id's
// type, "/", the name. Filled during initialisation, read-only afterwards.
class ResourcePathManager
{
public:
    using FolderMap = std::map<low_level_logic::NamedId, file_system::Url, NamedIdNameLess>;

    virtual ~ResourcePathManager();

    FolderMap& folders() { return m_folders; }
    const FolderMap& folders() const { return m_folders; }
    file_system::Url& root() { return m_root; }

    // The game's folder table. executable_folder and user_folder are disk
    // folders ending with "/"; a type that already has a folder keeps it.
    void add_default_folders(const std::wstring& executable_folder, const std::wstring& user_folder);

    // The id's file. Throws the engine exception for a type without a folder
    // and for a name that would leave the folder (see is_valid_resource_name).
    file_system::Url Path(const ResourceID& id) const;
    // The type's folder; throws for a type without one.
    file_system::Url Path(const low_level_logic::NamedId& type) const;

private:
    void add_folder(const char* type, const std::wstring& url);

    FolderMap m_folders;
    file_system::Url m_root;
};

} // namespace kq::resource_manager

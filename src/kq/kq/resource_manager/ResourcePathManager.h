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
    // Folders that a type's files are written to and read from before its own
    // folder: what is made at run time where the type's folder is read-only.
    FolderMap& writable_folders() { return m_writable_folders; }
    const FolderMap& writable_folders() const { return m_writable_folders; }
    file_system::Url& root() { return m_root; }

    // The game's folder table. executable_folder ends with "/", user_folder
    // does not; a type that already has a folder keeps it. Fonts rendered at
    // run time go to the per-user folder "fonts".
    void add_default_folders(const std::wstring& executable_folder, const std::wstring& user_folder);

    // The id's file. Throws the engine exception for a type without a folder
    // and for a name that would leave the folder (see is_valid_resource_name).
    file_system::Url Path(const ResourceID& id) const;
    // The id's file in its type's writable folder; false when the type has
    // none. Throws like Path for a refused name.
    bool writable_path(const ResourceID& id, file_system::Url& url) const;
    // The type's folder; throws for a type without one.
    file_system::Url Path(const low_level_logic::NamedId& type) const;

private:
    void add_folder(const char* type, const std::wstring& url);
    file_system::Url joined(const file_system::Url& folder, const std::string& name) const;

    FolderMap m_folders;
    FolderMap m_writable_folders;
    file_system::Url m_root;
};

} // namespace kq::resource_manager

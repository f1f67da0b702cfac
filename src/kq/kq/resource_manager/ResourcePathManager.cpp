/*
 * Maps resource types to folder Urls and resolves ids against them. The default table is filled
 * once. Path and writable_path check the type and the name, then hand both to joined, which
 * appends the name to the folder and puts the optional root in front. Unknown types and refused
 * names raise the engine exception, except that writable_path reports a type without a writable
 * folder by returning false.
 */
#include "kq/resource_manager/ResourcePathManager.h"

#include "kq/Exception.h"
#include "kq/file_system/Paths.h"
#include "kq/resource_manager/ResourceNameValidation.h"
#include "kq/system_tools/Utf8.h"

namespace kq::resource_manager {

ResourcePathManager::~ResourcePathManager() = default;

void ResourcePathManager::add_default_folders(const std::wstring& executable_folder, const std::wstring& user_folder)
{
    const std::wstring zip = L"zip://";
    // executable_folder already ends with "/", so "data/" follows it directly.
    const std::wstring data = L"file://" + executable_folder + L"data/";
    add_folder("rt_texture", zip + L"en_rd/textures");
    add_folder("rt_pixel_shader", zip + L"shaders");
    add_folder("rt_vertex_shader", zip + L"shaders");
    add_folder("rt_material", zip + L"materials");
    add_folder("rt_effect", zip + L"effects");
    add_folder("rt_segment", zip + L"en_rd/segments");
    add_folder("rt_marker", zip + L"en_rd/markers");
    add_folder("rt_true_type_font", zip + L"fonts");
    add_folder("rt_font_texture", zip + L"fonts");
    add_folder("rt_selection_mask", zip + L"en_rd/textures");
    add_folder("rt_level_desc", zip + L"en_rd/level_descs");
    add_folder("rt_sound_2d", zip + L"sounds");
    add_folder("rt_streamed_sound_2d", zip + L"sounds");
    add_folder("rt_sound_3d", zip + L"sounds");
    add_folder("rt_streamed_sound_3d", zip + L"sounds");
    add_folder("rt_layered_animation", data + L"animations");
    add_folder("rt_dictionary_source", data + L"en_rd/resources");
    add_folder("rt_cursor", data + L"cursors");
    add_folder("rt_default_options", L"file://" + executable_folder);
    add_folder("rt_logo", L"file://" + executable_folder + L"screenbranding");
    // user_folder has no trailing "/", so each per-user folder adds one here.
    add_folder("rt_profile", L"file://" + user_folder + L"/");
    add_folder("rt_profiles_manager", L"file://" + user_folder + L"/");
    add_folder("rt_options", L"file://" + user_folder + L"/");
    // Only the two font types get a writable folder, the per-user "fonts".
    m_writable_folders.emplace(low_level_logic::NamedId("rt_true_type_font"), L"file://" + user_folder + L"/fonts");
    m_writable_folders.emplace(low_level_logic::NamedId("rt_font_texture"), L"file://" + user_folder + L"/fonts");
}

void ResourcePathManager::add_folder(const char* type, const std::wstring& url)
{
    // std::map::emplace does not replace an existing key, so a type added earlier keeps its
    // folder.
    m_folders.emplace(low_level_logic::NamedId(type), file_system::Url(url));
}

file_system::Url ResourcePathManager::Path(const ResourceID& id) const
{
    const auto found = m_folders.find(id.type());
    if (found == m_folders.end() || !is_valid_resource_name(id.m_name)) {
        KQ_THROW_UNREACHABLE("ResourcePathManager::Path");
    }
    return joined(found->second, id.m_name);
}

bool ResourcePathManager::writable_path(const ResourceID& id, file_system::Url& url) const
{
    const auto found = m_writable_folders.find(id.type());
    if (found == m_writable_folders.end()) {
        return false;
    }
    // The type is checked first, so a refused name under a type with no writable folder returns
    // false rather than throwing.
    if (!is_valid_resource_name(id.m_name)) {
        KQ_THROW_UNREACHABLE("ResourcePathManager::Path");
    }
    url = joined(found->second, id.m_name);
    return true;
}

file_system::Url ResourcePathManager::joined(const file_system::Url& folder, const std::string& name) const
{
    const std::wstring path = file_system::join_path(folder.text(), system_tools::from_utf8(name));
    // An empty root leaves the joined path as it is; otherwise the root is joined in front.
    if (m_root.text().empty()) {
        return file_system::Url(path);
    }
    return file_system::join_url(m_root, path);
}

file_system::Url ResourcePathManager::Path(const low_level_logic::NamedId& type) const
{
    const auto found = m_folders.find(type);
    if (found == m_folders.end()) {
        KQ_THROW_UNREACHABLE("ResourcePathManager::Path");
    }
    // Unlike joined, this applies the root even when its text is empty.
    return file_system::join_url(m_root, found->second.text());
}

} // namespace kq::resource_manager

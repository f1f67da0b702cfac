#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

// Reads a dictionary source (UCS-2) into the dictionary. Nothing is kept:
// every request parses the file again and gives an empty pointer.
class DictionarySourceResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit DictionarySourceResourceContext(
        std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    std::shared_ptr<resource_manager::BaseResource> get_resource(const resource_manager::ResourceID& id) override;
};

// Parses the source of that file name into the dictionary; a missing file
// adds nothing.
void load_dictionary_source(const std::string& file_name);

// The source named by the "locale.dictionary" option. The option can be
// edited by hand and names a file to open, so only a bare file name is taken;
// anything else gives the default source.
std::string dictionary_source_name(const std::string& option_value);

extern const char* const default_dictionary_source;

} // namespace kq::base_game

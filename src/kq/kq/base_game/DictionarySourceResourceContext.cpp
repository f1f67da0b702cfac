/*
 * Feeds dictionary source files through the resource system into the Dictionary singleton, and
 * vets the option naming the source. A request opens a wide stream, switches it to UCS-2 decoding
 * and parses it into the dictionary. No resource object is returned, so each request parses again
 * and adds or replaces entries.
 */
#include "kq/base_game/DictionarySourceResourceContext.h"

#include <locale>

#include "kq/base_game/Dictionary.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/input_output/unicode/ucs2_conversion.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::base_game {

const char* const default_dictionary_source = "resources.dictionary";

DictionarySourceResourceContext::DictionarySourceResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> DictionarySourceResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    // A file that does not open adds no entries and raises no error.
    const std::shared_ptr<std::wistream> stream = stream_manager()->open_wide_input(id);
    if (stream) {
        // Imbued before parse reads anything, so every character passes through the UCS-2
        // conversion on top of the classic locale.
        stream->imbue(std::locale(std::locale::classic(), new input_output::unicode::ucs2_conversion));
        Dictionary::instance().parse(*stream);
    }
    return nullptr;
}

std::shared_ptr<resource_manager::BaseResource> DictionarySourceResourceContext::get_resource(
    const resource_manager::ResourceID& id)
{
    // Goes straight to on_create_resource on every request, which is why nothing is kept between
    // requests.
    return on_create_resource(id);
}

void load_dictionary_source(const std::string& file_name)
{
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        // Uses device 0, and does nothing when there is no current manager. The result is dropped,
        // since this context returns an empty pointer.
        manager->get_resource(resource_manager::ResourceID(rt_dictionary_source_id(), file_name, 0));
    }
}

std::string dictionary_source_name(const std::string& option_value)
{
    // Rejects an empty value, ".", "..", any slash, backslash or colon, and embedded NULs:
    // "fr.dictionary" is kept, while "../x" or "C:x" gives the default.
    const bool bare = !option_value.empty() && option_value != "." && option_value != ".."
                      && option_value.find_first_of("/\\:") == std::string::npos
                      && option_value.find('\0') == std::string::npos;
    return bare ? option_value : default_dictionary_source;
}

} // namespace kq::base_game

/*
 * Parses the naming rules for a layout's layers. Decorations are marked by "$" or "@", and pieces
 * by "piece". A piece's id is the layout name joined to the number after the first hyphen, and
 * each further hyphen adds a link to a fitting piece. Overlay and list names are cut from the same
 * names.
 */
#include "ho_game/levels/PhotoNames.h"

namespace kq::ho_game {

namespace {

// The text after the first "-" up to the next blank; empty without "-".
std::string number_after_hyphen(const std::string& layer_name)
{
    // Example: "piece -3 -4" gives "3 -4" after the hyphen, cut at the blank to "3".
    const size_t hyphen = layer_name.find('-');
    if (hyphen == std::string::npos) {
        return std::string();
    }
    const std::string rest = layer_name.substr(hyphen + 1);
    return rest.substr(0, rest.find(' '));
}

} // namespace

bool is_decoration_layer(const std::string& layer_name)
{
    return layer_name.find_first_of("$@") != std::string::npos;
}

bool is_piece_layer(const std::string& layer_name)
{
    // Decoration takes precedence, so "piece$" is not a piece.
    return !is_decoration_layer(layer_name) && layer_name.find("piece") != std::string::npos;
}

std::string piece_id(const std::string& layout_name, const std::string& layer_name)
{
    if (layer_name.find('-') == std::string::npos) {
        // Example: layout "photo1" and layer "piece7 x" give "photo1piece7".
        return layout_name + layer_name.substr(0, layer_name.find(' '));
    }
    const std::string number = number_after_hyphen(layer_name);
    return number.empty() ? std::string() : layout_name + number;
}

std::vector<std::string> piece_links(const std::string& layout_name, const std::string& layer_name)
{
    std::vector<std::string> links;
    const size_t first = layer_name.find('-');
    if (first == std::string::npos) {
        return links;
    }
    std::string rest = layer_name.substr(first + 1);
    const size_t next = rest.find('-');
    // Skips to the second hyphen. Example: "piece -3 -4 -5" leaves "-4 -5", and the loop then
    // yields "4" and "5", each prefixed with the layout name. With a single hyphen nothing remains
    // and there are no links.
    rest.erase(0, next == std::string::npos ? rest.size() : next);
    while (!rest.empty()) {
        rest.erase(0, 1);
        const size_t blank = rest.find(' ');
        const std::string link = rest.substr(0, blank);
        rest.erase(0, blank == std::string::npos ? rest.size() : blank + 1);
        // "- " names nothing; a link to the bare layout name would never fit.
        if (!link.empty()) {
            links.push_back(layout_name + link);
        }
    }
    return links;
}

std::string overlay_item_name(const std::string& layer_name)
{
    const size_t hyphen = layer_name.find('-');
    if (hyphen == std::string::npos) {
        return layer_name;
    }
    // Dropping one more character removes the blank before the hyphen, so "cup2 -7" gives "cup2".
    // A leading hyphen gives an empty name.
    return layer_name.substr(0, hyphen == 0 ? 0 : hyphen - 1);
}

std::string overlay_piece_id(const std::string& layout_name, const std::string& layer_name)
{
    const std::string number = number_after_hyphen(layer_name);
    return number.empty() ? std::string() : layout_name + number;
}

std::string list_item_name(const std::string& item_name)
{
    std::string name = item_name;
    // Only the last "-s" is erased. Example: "cup 2-s" becomes "cup 2", then "cup".
    const size_t suffix = name.rfind("-s");
    if (suffix != std::string::npos) {
        name.erase(suffix, 2);
    }
    while (!name.empty() && (name.back() == ' ' || (name.back() >= '0' && name.back() <= '9'))) {
        name.pop_back();
    }
    return name;
}

} // namespace kq::ho_game

#pragma once

#include <string>
#include <vector>

namespace kq::data_generator {

// The mistakes in a scene's ticket layers ("ticket -<id>[ -<dependency>...]
// [<host>]") that would leave the level unfinishable: a host that is no
// layer of the scene, an id used twice, a dependency naming no ticket, a
// dependency cycle. Empty when there are none.
std::vector<std::string> ticket_layer_errors(const std::vector<std::string>& layer_names);
// Throws, naming the scene and every mistake, when there are any.
void check_ticket_layers(const std::string& scene, const std::vector<std::string>& layer_names);

} // namespace kq::data_generator

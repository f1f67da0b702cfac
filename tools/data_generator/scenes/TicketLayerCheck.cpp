/*
 * Reads a scene's ticket layer names back into ids, dependencies and hosts. It reports a host that
 * is not a layer, an id used twice, a dependency on no ticket, and a dependency cycle.
 * ticket_layer_errors gathers one message for each mistake. check_ticket_layers joins them all
 * into a single exception.
 */
#include "scenes/TicketLayerCheck.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace kq::data_generator {

namespace {

// Any layer whose name contains this text, anywhere in it, counts as a ticket.
const char* const check_ticket_fragment = "ticket -";

std::string after_first_hyphen(const std::string& name)
{
    // For "ticket -2 -1 [hook -t]" this returns "2 -1 [hook -t]".
    const size_t hyphen = name.find('-');
    return hyphen == std::string::npos ? std::string() : name.substr(hyphen + 1);
}

std::string host_of(const std::string& name)
{
    // With no '[', the name itself comes back, and the caller reads that as a missing host. An
    // unclosed bracket gives everything after it.
    const size_t open = name.find('[');
    if (open == std::string::npos) {
        return name;
    }
    const size_t close = name.find(']', open + 1);
    return name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::vector<std::string> dependencies_of(const std::string& name)
{
    std::vector<std::string> ids;
    std::string rest = after_first_hyphen(name);
    // The " [host]" part is cut off first, so a hyphen in the host, as in "hook -t", is not read
    // as a dependency.
    const size_t host = rest.find(" [");
    if (rest.size() >= 2 && host != std::string::npos) {
        rest.erase(host);
    }
    const size_t hyphen = rest.find('-');
    if (hyphen == std::string::npos) {
        return ids;
    }
    // From "2 -1 -3" this leaves "-1 -3". Each pass then drops the leading hyphen and takes one id
    // up to the blank: first "1", then "3".
    rest.erase(0, hyphen);
    while (!rest.empty()) {
        rest.erase(0, 1);
        const size_t blank = rest.find(' ');
        ids.push_back(rest.substr(0, blank));
        rest.erase(0, blank == std::string::npos ? rest.size() : blank + 1);
    }
    return ids;
}

} // namespace

std::vector<std::string> ticket_layer_errors(const std::vector<std::string>& layer_names)
{
    std::vector<std::string> errors;
    const std::set<std::string> names(layer_names.begin(), layer_names.end());
    std::map<std::string, std::vector<std::string>> dependencies;
    for (const std::string& name : layer_names) {
        if (name.find(check_ticket_fragment) == std::string::npos) {
            continue;
        }
        const std::string host = host_of(name);
        if (host == name || names.count(host) == 0) {
            errors.push_back("the ticket \"" + name + "\" names the missing host \"" + host + "\"");
        }
        const std::string rest = after_first_hyphen(name);
        // The id is the text before the first blank: "2" in the example.
        const std::string id = rest.substr(0, rest.find(' '));
        // For a duplicate id, the dependencies of its first ticket are kept and the later ones are
        // dropped.
        if (!dependencies.emplace(id, dependencies_of(name)).second) {
            errors.push_back("the ticket id \"" + id + "\" is used twice");
        }
    }
    for (const auto& [id, needed] : dependencies) {
        for (const std::string& dependency : needed) {
            if (dependencies.count(dependency) == 0) {
                errors.push_back("the ticket \"" + id + "\" depends on the missing ticket \"" + dependency + "\"");
            }
        }
    }
    // Depth-first: a ticket met again while its own dependencies are walked closes a cycle.
    std::map<std::string, int> state;
    // Marks are 0 for not seen, 1 for a ticket on the current path and 2 for a ticket fully
    // walked. Meeting a 1 again means a cycle.
    std::function<bool(const std::string&)> cyclic = [&](const std::string& id) {
        int& mark = state[id];
        if (mark != 0) {
            return mark == 1;
        }
        mark = 1;
        const auto found = dependencies.find(id);
        if (found != dependencies.end()) {
            for (const std::string& dependency : found->second) {
                // Dependencies on missing tickets are already reported above, so they are skipped
                // here.
                if (dependencies.count(dependency) != 0 && cyclic(dependency)) {
                    return true;
                }
            }
        }
        state[id] = 2;
        return false;
    };
    for (const auto& entry : dependencies) {
        if (state[entry.first] == 0 && cyclic(entry.first)) {
            errors.push_back("the ticket \"" + entry.first + "\" depends on itself through its dependencies");
            // Only the first cycle found is reported.
            break;
        }
    }
    return errors;
}

void check_ticket_layers(const std::string& scene, const std::vector<std::string>& layer_names)
{
    const std::vector<std::string> errors = ticket_layer_errors(layer_names);
    if (errors.empty()) {
        return;
    }
    std::string message = "the scene \"" + scene + "\" cannot be finished:";
    for (const std::string& error : errors) {
        message += " " + error + ";";
    }
    // The single message lists every error, each ending in a semicolon.
    throw std::runtime_error(message);
}

} // namespace kq::data_generator

#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kq::base_game {

class OptionsFile;

// The options sets used in this run by name (without ".dat"), kept for the
// whole process. Loading threads read options too, so the cache and the typed
// getters share one mutex. It comes before the resource lock: asking under
// the resource lock throws, so no resource loader reads an option.
class OptionsCache
{
public:
    std::map<std::string, std::shared_ptr<OptionsFile>> m_sets;

    // The options mutex, after checking the lock order.
    static std::mutex& options_mutex();
};

OptionsCache& options_cache();

// The set of that name: cached, or loaded through the options context (which
// refreshes the user file from the default copy first), or, when neither file
// exists, a new empty set stored at once.
std::shared_ptr<OptionsFile> options_file(OptionsCache& cache, const std::string& set_name);

// Stores every cached set, in name order. Called once, at shutdown. False
// when any set did not reach its file (the others are still stored).
bool save_all_options(OptionsCache& cache);

// Tests only: the cache outlives an application, so each test that starts one
// begins with an empty cache.
void reset_options_cache();

} // namespace kq::base_game

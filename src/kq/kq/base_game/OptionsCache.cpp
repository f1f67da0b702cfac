/*
 * Keeps the process-wide cache of options sets and the mutex shared with the typed getters. A set
 * is loaded through the current resource context manager on first request, or made empty and
 * stored at once. Saving stores every cached set through its context.
 */
#include "kq/base_game/OptionsCache.h"

#include "kq/Exception.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsResourceContext.h"
#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"

namespace kq::base_game {

namespace {

// False when no manager is current, no context serves the id, or storing fails.
bool store(const std::shared_ptr<OptionsFile>& set)
{
    const auto manager = resource_manager::ResourceContextManager::current();
    if (!manager) {
        return false;
    }
    const auto context = manager->context_for(set->id());
    return context && context->store_resource(set);
}

} // namespace

std::mutex& OptionsCache::options_mutex()
{
    // Taking this mutex under the resource lock would invert the lock order, so that case is
    // treated as unreachable.
    if (resource_manager::ResourceLock::held_by_this_thread()) {
        KQ_THROW_UNREACHABLE("Options asked for under the resource lock");
    }
    static std::mutex instance;
    return instance;
}

OptionsCache& options_cache()
{
    static OptionsCache instance;
    return instance;
}

std::shared_ptr<OptionsFile> options_file(OptionsCache& cache, const std::string& set_name)
{
    const std::lock_guard<std::mutex> lock(OptionsCache::options_mutex());
    const auto found = cache.m_sets.find(set_name);
    if (found != cache.m_sets.end()) {
        return found->second;
    }
    const std::string file_name = set_name + ".dat";
    std::shared_ptr<OptionsFile> set = get_options_file(file_name);
    if (!set) {
        set = std::make_shared<OptionsFile>();
        set->set_id(resource_manager::ResourceID(rt_options_id(), file_name, 0));
        store(set);
    }
    // Cached even when storing failed, so every later call shares this set.
    cache.m_sets[set_name] = set;
    return set;
}

bool save_all_options(OptionsCache& cache)
{
    const std::lock_guard<std::mutex> lock(OptionsCache::options_mutex());
    bool saved = true;
    for (const auto& entry : cache.m_sets) {
        // store comes first so that a failure does not skip the remaining sets.
        saved = store(entry.second) && saved;
    }
    return saved;
}

void reset_options_cache()
{
    const std::lock_guard<std::mutex> lock(OptionsCache::options_mutex());
    options_cache().m_sets.clear();
}

} // namespace kq::base_game

#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::base_game {

class BaseOptionsParameter;
class OptionsBoolParameter;
class OptionsFloatParameter;
class OptionsStringParameter;

// One options set ("rt_options", the set's name + ".dat"): lines "key=value".
// Options asked for in a run become typed parameters whose default is fixed
// by the first call; the others stay as text and are written back unchanged.
// The typed getters take the options mutex (see OptionsCache).
class OptionsFile : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    // The largest file the game writes is a few hundred bytes; a larger one
    // is not read at all.
    static constexpr uint64_t max_file_size = 1024u * 1024u;

    OptionsFile();
    ~OptionsFile() override;

    // A source that gives more than max_file_size bytes (read no further
    // than one past it) adds nothing.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    // Asking one name as two kinds throws the engine exception.
    std::shared_ptr<OptionsFloatParameter> float_parameter(const std::string& name, float value);
    std::shared_ptr<OptionsBoolParameter> bool_parameter(const std::string& name, bool value);
    std::shared_ptr<OptionsStringParameter> string_parameter(const std::string& name, const std::string& value);

    const std::map<std::string, std::string>& raw_values() const { return m_raw_values; }

private:
    template <class Kind, class Value>
    std::shared_ptr<Kind> parameter(const std::string& name, const Value& value);

    std::map<std::string, std::shared_ptr<BaseOptionsParameter>> m_parameters;
    std::map<std::string, std::string> m_raw_values;
};

} // namespace kq::base_game

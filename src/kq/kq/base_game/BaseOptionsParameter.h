#pragma once

#include <string>

#include "kq/TypeIdRegistry.h"

namespace kq::base_game {

// One typed option of an options set. Its value member is public: the options
// screen and the game assign it directly, on the main thread while no loading
// job runs, so the loading threads that read options never see it change.
class BaseOptionsParameter
{
    KQ_TYPE_ID_DECLARE_ROOT()

public:
    explicit BaseOptionsParameter(const std::string& name) : m_name(name) {}
    virtual ~BaseOptionsParameter() = default;

    virtual std::string to_string() const = 0;
    virtual void from_string(const std::string& text) = 0;

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

} // namespace kq::base_game

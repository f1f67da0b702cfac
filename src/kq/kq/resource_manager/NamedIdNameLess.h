#pragma once

#include "kq/low_level_logic/NamedId.h"

namespace kq::resource_manager {

// Orders named ids by their names, byte by byte, so maps keyed by resource
// types iterate the same way in every run (the integers differ between runs).
struct NamedIdNameLess
{
    bool operator()(const low_level_logic::NamedId& a, const low_level_logic::NamedId& b) const
    {
        return a.name() < b.name();
    }
};

} // namespace kq::resource_manager

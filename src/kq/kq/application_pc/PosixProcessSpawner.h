#pragma once

#include "kq/application_pc/BaseProcessSpawner.h"

namespace kq::application_pc {

// posix_spawnp with an argument array.
class PosixProcessSpawner : public BaseProcessSpawner
{
public:
    bool spawn(const std::vector<std::string>& arguments) override;
};

} // namespace kq::application_pc

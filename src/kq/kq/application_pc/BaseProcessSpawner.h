#pragma once

#include <string>
#include <vector>

namespace kq::application_pc {

// Starts a program without a shell and without waiting for it.
class BaseProcessSpawner
{
public:
    virtual ~BaseProcessSpawner() = default;

    // arguments[0] is the program, looked up on PATH; the rest are passed as
    // they are. True when the program was started.
    virtual bool spawn(const std::vector<std::string>& arguments) = 0;
};

} // namespace kq::application_pc

#pragma once

namespace kq::file_system {

// How an output file stream comes by its file.
enum class OutputCreation
{
    create_or_truncate,
    // Exclusive: fails when anything stands at the path, a link included
    // (an exclusive create never follows one).
    new_file_only,
};

// The C stream's open mode ("e": the descriptor stays out of child processes).
constexpr const char* output_mode(OutputCreation creation)
{
    return creation == OutputCreation::new_file_only ? "wbxe" : "wbe";
}

} // namespace kq::file_system

#pragma once

namespace kq::file_system {

// An output stream that can be made durable before a file is put in place:
// what it holds reaches the storage, and any failure on the way is reported.
class CommittableStream
{
public:
    virtual ~CommittableStream() = default;

    // Writes out, syncs to the storage and closes; false when any step failed.
    // The stream accepts nothing afterwards.
    virtual bool commit() = 0;
};

} // namespace kq::file_system

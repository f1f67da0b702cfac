/*
 * Adapts a std::istream to vorbisfile's data-source callbacks: the stream's address is passed as
 * the source and each callback casts it back. The open and test wrappers build the callback table
 * with no close function and no initial bytes.
 */
#include "kq/sound_system_dx8_pc/OggCallbacks.h"

#include <cstdio>
#include <istream>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace kq::sound_system_dx8_pc {

std::mutex ogg_decoder_mutex;

size_t ogg_read_callback(void* destination, size_t size, size_t count, void* stream)
{
    std::istream& in = *static_cast<std::istream*>(stream);
    const size_t bytes = size * count;
    if (bytes == 0) {
        return 0;
    }
    in.read(static_cast<char*>(destination), static_cast<std::streamsize>(bytes));
    // At the end of the stream gcount still reports the bytes copied, so vorbisfile receives a
    // short count, and 0 once nothing is left.
    return static_cast<size_t>(in.gcount());
}

int ogg_seek_callback(void* stream, int64_t offset, int origin)
{
    std::istream& in = *static_cast<std::istream*>(stream);
    // Clears the flags first: seekg fails on a stream whose fail bit is set, which a read to the
    // end leaves.
    in.clear();
    switch (origin) {
    case SEEK_SET:
        in.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
        break;
    case SEEK_CUR:
        in.seekg(static_cast<std::streamoff>(offset), std::ios::cur);
        break;
    case SEEK_END:
        in.seekg(static_cast<std::streamoff>(offset), std::ios::end);
        break;
    default:
        // An unknown origin answers -1, vorbisfile's sign of a failed seek.
        return -1;
    }
    return in.fail() || in.bad() ? -1 : 0;
}

long ogg_tell_callback(void* stream)
{
    std::istream& in = *static_cast<std::istream*>(stream);
    // A read that reached the end leaves the fail bit set, and tellg would
    // then answer -1 instead of the end position.
    if (in.fail() && !in.bad()) {
        in.clear();
    }
    return static_cast<long>(in.tellg());
}

namespace {

ov_callbacks stream_callbacks()
{
    ov_callbacks callbacks{};
    callbacks.read_func = &ogg_read_callback;
    // The lambda bridges ogg_int64_t to int64_t; having no captures, it converts to the plain
    // function pointer that the struct holds.
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int origin) {
        return ogg_seek_callback(source, static_cast<int64_t>(offset), origin);
    };
    callbacks.close_func = nullptr;
    callbacks.tell_func = &ogg_tell_callback;
    return callbacks;
}

} // namespace

int ogg_open_stream(OggVorbis_File* file, std::istream& stream)
{
    return ov_open_callbacks(&stream, file, nullptr, 0, stream_callbacks());
}

int ogg_test_stream(OggVorbis_File* file, std::istream& stream)
{
    return ov_test_callbacks(&stream, file, nullptr, 0, stream_callbacks());
}

} // namespace kq::sound_system_dx8_pc

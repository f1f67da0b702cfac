#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <mutex>

struct OggVorbis_File;

namespace kq::sound_system_dx8_pc {

// Serialises every decoder call of the Ogg Vorbis loaders, whatever thread
// they run on. Constant-initialised, so it exists before any sound loads.
// Last in the lock order (ResourceLock, the music-theme manager's mutex, a
// sound's own mutex, this one).
extern std::mutex ogg_decoder_mutex;

// vorbisfile's data-source callbacks over a std::istream. There is no close
// callback: the stream belongs to the sound.
size_t ogg_read_callback(void* destination, size_t size, size_t count, void* stream);
int ogg_seek_callback(void* stream, int64_t offset, int origin);
long ogg_tell_callback(void* stream);

// ov_open_callbacks over the stream with the callbacks above and no initial
// bytes; vorbisfile's result (0 on success).
int ogg_open_stream(OggVorbis_File* file, std::istream& stream);
// The same with ov_test_callbacks: the headers read and checked, without the
// decoder's set-up or the walk to the stream's end that an open does.
int ogg_test_stream(OggVorbis_File* file, std::istream& stream);

} // namespace kq::sound_system_dx8_pc

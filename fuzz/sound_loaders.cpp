// Feeds arbitrary bytes to the sound format sniffer, the WAVE and Ogg Vorbis
// loaders (each whatever the sniffer says) and the memory and streamed
// buffers. A WAVE file that opens must deliver exactly its data size, and
// the same bytes again after a rewind; an Ogg Vorbis stream must end its
// reads (the decoder's own notion of its length is not ours to check).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/MemoryBuffer.h"
#include "kq/sound_system_dx8_pc/OggFileLoader.h"
#include "kq/sound_system_dx8_pc/SoundStreamFormat.h"
#include "kq/sound_system_dx8_pc/StreamedBuffer.h"
#include "kq/sound_system_dx8_pc/WaveFileLoader.h"

using namespace kq::sound_system_dx8_pc;

namespace {

// Decoded bytes read per input: enough to pass the end of anything small.
constexpr uint32_t read_limit = 1u << 22;

std::vector<uint8_t> read_some(BaseLoader& loader, uint32_t limit)
{
    std::vector<uint8_t> bytes;
    uint32_t piece = 4093;
    while (bytes.size() < limit) {
        const size_t at = bytes.size();
        const uint32_t wanted = std::min<uint32_t>(piece, limit - static_cast<uint32_t>(at));
        bytes.resize(at + wanted);
        uint32_t delivered = 0;
        loader.read(bytes.data() + at, wanted, delivered);
        if (delivered > wanted) {
            std::abort();
        }
        bytes.resize(at + delivered);
        if (delivered == 0) {
            break;
        }
        piece = piece * 2 + 1;
    }
    return bytes;
}

template <class Loader>
void exercise_loader(const std::string& input, bool exact)
{
    Loader loader(std::make_shared<std::istringstream>(input));
    try {
        loader.open();
    } catch (const kq::Exception&) {
        return;
    }
    const WaveFormat& format = loader.format();
    if (format.m_block_align == 0 || format.m_channels == 0) {
        std::abort();
    }
    const uint32_t limit = std::min(loader.data_size(), read_limit);
    const std::vector<uint8_t> first = read_some(loader, limit);
    loader.rewind();
    const std::vector<uint8_t> second = read_some(loader, static_cast<uint32_t>(std::min<size_t>(first.size(), 65536)));
    if (exact && (first.size() != limit || second.size() != std::min<size_t>(first.size(), 65536) ||
                  !std::equal(second.begin(), second.end(), first.begin()))) {
        std::abort();
    }
    loader.close();
}

void exercise_buffers(const std::string& input)
{
    try {
        MemoryBuffer memory(std::make_shared<std::istringstream>(input));
        memory.load();
        if (memory.current_bytes() != memory.total_bytes()) {
            std::abort();
        }
        memory.restart();
    } catch (const kq::Exception&) {
    }
    try {
        StreamedBuffer streamed(std::make_shared<std::istringstream>(input), 4);
        streamed.load();
        for (int i = 0; i < 6; ++i) {
            if (streamed.current_bytes() > streamed.chunk_size()) {
                std::abort();
            }
            streamed.next_chunk();
        }
        streamed.wrap_around(streamed.chunk_size() - std::min(streamed.current_bytes(), streamed.chunk_size()));
        streamed.restart();
        streamed.next_chunk();
    } catch (const kq::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream stream(input);
        const SoundStreamFormat format = sniff_sound_format(stream);
        if (format > ssf_ogg_vorbis) {
            std::abort();
        }
    }
    exercise_loader<WaveFileLoader>(input, true);
    exercise_loader<OggFileLoader>(input, false);
    exercise_buffers(input);
    return 0;
}

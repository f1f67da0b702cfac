// Feeds arbitrary bytes to the selection mask loader. A mask that loads has
// exactly the bits its header asks for, answers every pixel test (clamped
// points included), and saves back to the bytes it was read from.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "kq/Exception.h"
#include "kq/base_game/SelectionMask.h"

using kq::base_game::SelectionMask;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SelectionMask mask;
    std::istringstream in(bytes);
    try {
        mask.load(in);
    } catch (const kq::Exception&) {
        return 0;
    }
    check(mask.width() >= 0 && mask.width() <= 65535 && mask.height() >= 0 && mask.height() <= 65535);
    check(mask.all_set() ? mask.bits().empty()
                         : mask.bits().size() == SelectionMask::bit_bytes(mask.width(), mask.height()));
    const int32_t points[] = {-1000000, -1, 0, 1, mask.width() - 1, mask.width(), mask.height(), 1000000};
    for (int32_t x : points) {
        for (int32_t y : points) {
            const bool set = mask.is_set(x, y);
            check(!mask.all_set() || set);
        }
    }
    std::ostringstream out;
    mask.save(out);
    const std::string written = out.str();
    // The flag byte is saved as 0 or 1, and nothing past the bits is read.
    check(written.size() <= bytes.size() && written.size() >= 5);
    check(written.substr(1) == bytes.substr(1, written.size() - 1));
    check((written[0] != 0) == (bytes[0] != 0));
    return 0;
}

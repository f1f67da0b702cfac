// Feeds arbitrary bytes to the cursor file reader. Whatever reads must keep
// within the caps, name only frames it has, and survive the writer: writing
// it as an animation and reading that again gives the same cursor.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "kq/Exception.h"
#include "kq/user_interface_pc/CursorFileReader.h"
#include "kq/user_interface_pc/CursorFileWriter.h"

using kq::user_interface_pc::CursorAnimation;
using kq::user_interface_pc::CursorFileReader;
using kq::user_interface_pc::CursorFileWriter;
using kq::user_interface_pc::CursorImage;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// These are the rules a read cursor must meet: caps on frames, steps, sides and step length, a
// hotspot inside its frame, and 4 bytes per pixel (for example, a 2 x 3 frame has 24 bytes). Every
// step must also name an existing frame.
void check_shape(const CursorAnimation& cursor)
{
    check(!cursor.m_frames.empty() && cursor.m_frames.size() <= CursorFileReader::max_frames);
    check(!cursor.m_steps.empty() && cursor.m_steps.size() <= CursorFileReader::max_steps);
    for (const CursorImage& frame : cursor.m_frames) {
        check(frame.width >= 1 && frame.width <= CursorFileReader::max_side);
        check(frame.height >= 1 && frame.height <= CursorFileReader::max_side);
        check(frame.hotspot_x >= 0 && frame.hotspot_x < frame.width);
        check(frame.hotspot_y >= 0 && frame.hotspot_y < frame.height);
        check(frame.pixels.size() == size_t(frame.width) * size_t(frame.height) * 4);
    }
    for (const CursorAnimation::Step& step : cursor.m_steps) {
        check(step.frame < cursor.m_frames.size());
        check(step.jiffies >= 1 && step.jiffies <= CursorFileReader::max_step_jiffies);
    }
    // Even the largest possible time must map to an existing step index.
    check(cursor.step_at(UINT64_MAX) < cursor.m_steps.size());
}

bool same_image(const CursorImage& x, const CursorImage& y)
{
    return x.width == y.width && x.height == y.height && x.hotspot_x == y.hotspot_x && x.hotspot_y == y.hotspot_y
        && x.pixels == y.pixels;
}

// Frames and steps are compared in order, so the same content in a different order counts as
// different.
bool same(const CursorAnimation& a, const CursorAnimation& b)
{
    if (a.m_frames.size() != b.m_frames.size() || a.m_steps.size() != b.m_steps.size()) {
        return false;
    }
    for (size_t i = 0; i < a.m_frames.size(); ++i) {
        if (!same_image(a.m_frames[i], b.m_frames[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < a.m_steps.size(); ++i) {
        if (a.m_steps[i].frame != b.m_steps[i].frame || a.m_steps[i].jiffies != b.m_steps[i].jiffies) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CursorAnimation cursor;
    try {
        // Only kq::Exception counts as a rejected input; any other exception escapes to the fuzzer
        // as a failure.
        cursor = CursorFileReader::read(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const kq::Exception&) {
        return 0;
    }
    check_shape(cursor);
    // Input that passed check_shape must write and read back without throwing, so any
    // kq::Exception from here on aborts.
    try {
        check(same(CursorFileReader::read(CursorFileWriter::write_animation(cursor)), cursor));
        // Any frame also makes a still cursor of its own.
        const CursorImage& first = cursor.m_frames[cursor.m_steps[0].frame];
        const CursorAnimation still = CursorFileReader::read(CursorFileWriter::write_cursor(first));
        check(still.m_frames.size() == 1 && still.m_steps.size() == 1 && same_image(still.m_frames[0], first));
    } catch (const kq::Exception&) {
        std::abort();
    }
    return 0;
}

/*
 * Keeps the cursors in use and shows one of them through a BaseNativeCursors. System cursors are
 * cached one per kind, and file cursors are loaded on demand. The handles given out are the
 * NativeCursor pointers themselves, and each is looked up in both lists before use. An animated
 * cursor gets a timer under timer_name in the TimerRegistry that calls show_frame. The platform
 * default is set before any shown cursor is freed.
 */
#include "kq/user_interface_pc/NativeCursorSystem.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <boost/filesystem/operations.hpp>

#include "kq/Exception.h"
#include "kq/system_tools/TimerRegistry.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface_pc/AnimatedCursorTimer.h"
#include "kq/user_interface_pc/CursorFileReader.h"
#include "kq/user_interface_pc/NativeCursor.h"

namespace kq::user_interface_pc {

namespace {

// Regular files only (a pipe or a device would block or never end), and no
// more than the reader accepts.
std::optional<std::string> read_file(const std::wstring& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    const std::string name = system_tools::to_utf8(path);
    boost::system::error_code error;
    // The error code is set when the file cannot be queried at all.
    if (!boost::filesystem::is_regular_file(name, error) || error) {
        return std::nullopt;
    }
    std::ifstream stream(name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // Sized by the file (one byte over the limit at most, so the reader still
    // sees a file too large); a file that grows meanwhile is read in steps.
    const uintmax_t size = boost::filesystem::file_size(name, error);
    std::string bytes;
    // Without a size, reading starts with 64 KiB. A 100-byte file asks for 101 bytes, so one short
    // read ends the loop.
    size_t wanted = error ? 64 * 1024 : size_t(std::min<uintmax_t>(size, CursorFileReader::max_file_size)) + 1;
    size_t have = 0;
    // Stops once more than max_file_size bytes are held; the buffer never grows past max_file_size
    // + 1.
    while (have <= CursorFileReader::max_file_size) {
        bytes.resize(std::min(have + wanted, CursorFileReader::max_file_size + 1));
        stream.read(&bytes[have], std::streamsize(bytes.size() - have));
        if (stream.bad()) {
            return std::nullopt;
        }
        have += size_t(stream.gcount());
        // A short read means the end of the file.
        if (have < bytes.size()) {
            break;
        }
        // Each later round doubles the buffer, by at least 64 KiB.
        wanted = std::max<size_t>(have, 64 * 1024);
    }
    bytes.resize(have);
    return bytes;
}

} // namespace

NativeCursorSystem::NativeCursorSystem(BaseNativeCursors& natives)
    : m_natives(&natives)
{
    // Made first, so that it outlives a system of static duration, which removes its timer there.
    system_tools::TimerRegistry::instance();
}

NativeCursorSystem::~NativeCursorSystem()
{
    release_all();
}

void NativeCursorSystem::release_all()
{
    stop_animation();
    if (m_active) {
        // The platform's default, before the cursors shown go.
        m_natives->set_cursor(nullptr);
        m_active = nullptr;
    }
    m_shown_frame = nullptr;
    m_loaded.clear();
    for (std::unique_ptr<NativeCursor>& cursor : m_system_cursors) {
        cursor.reset();
    }
}

void NativeCursorSystem::set_natives(BaseNativeCursors& natives)
{
    release_all();
    m_natives = &natives;
}

NativeCursorSystem::Handle NativeCursorSystem::system_cursor(SystemCursor which)
{
    // Out-of-range kinds fall back to the arrow.
    const int index = which >= 0 && which < system_cursor_count ? int(which) : int(sc_arrow);
    std::unique_ptr<NativeCursor>& cursor = m_system_cursors[index];
    if (!cursor) {
        // Made once per kind and kept until release_all, even when the platform gave a null
        // cursor.
        cursor = std::make_unique<NativeCursor>(*m_natives, m_natives->create_system_cursor(which));
    }
    return cursor.get();
}

NativeCursorSystem::Handle NativeCursorSystem::load_cursor_file(const std::wstring& path)
{
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<NativeCursor> cursor;
    try {
        // Malformed bytes make the reader throw Exception and give null, like a missing file.
        cursor = std::make_unique<NativeCursor>(*m_natives, CursorFileReader::read(*bytes));
    } catch (const Exception&) {
        return nullptr;
    }
    if (cursor->empty()) {
        return nullptr;
    }
    m_loaded.push_back(std::move(cursor));
    return m_loaded.back().get();
}

void NativeCursorSystem::destroy_cursor(Handle handle)
{
    // Only loaded cursors are destroyed. System cursors and unknown handles are ignored.
    const auto found = std::find_if(m_loaded.begin(), m_loaded.end(),
                                    [handle](const std::unique_ptr<NativeCursor>& c) { return c.get() == handle; });
    if (found == m_loaded.end()) {
        return;
    }
    // The shown cursor is replaced by the default before erase frees its native cursors.
    if (m_active == found->get()) {
        stop_animation();
        m_active = nullptr;
        m_shown_frame = nullptr;
        m_natives->set_cursor(nullptr);
    }
    m_loaded.erase(found);
}

void NativeCursorSystem::set_cursor(Handle handle)
{
    NativeCursor* cursor = find(handle);
    // Setting the shown cursor again keeps its animation where it is.
    if (!cursor || cursor == m_active) {
        return;
    }
    stop_animation();
    m_active = cursor;
    // Step 0 is shown at once, and the timer moves on from there.
    m_shown_frame = cursor->frame_at(0);
    m_natives->set_cursor(m_shown_frame);
    if (cursor->animated()) {
        // The callback holds this. stop_animation, which runs before m_active changes and in
        // release_all, takes the timer out again.
        m_timer = std::make_shared<AnimatedCursorTimer>([this](uint64_t elapsed) { show_frame(elapsed); });
        // Registering under the fixed name replaces any earlier timer with that name.
        system_tools::TimerRegistry::instance().timers()[timer_name] = m_timer;
    }
}

void NativeCursorSystem::show_cursor(bool show)
{
    m_natives->show_cursor(show);
}

void NativeCursorSystem::show_frame(uint64_t elapsed_microseconds)
{
    if (!m_active) {
        return;
    }
    const BaseNativeCursors::NativeCursor frame = m_active->frame_at(elapsed_microseconds);
    // The platform is called only when the frame changes, not on every tick.
    if (frame != m_shown_frame) {
        m_shown_frame = frame;
        m_natives->set_cursor(frame);
    }
}

NativeCursor* NativeCursorSystem::find(Handle handle) const
{
    if (!handle) {
        return nullptr;
    }
    for (const std::unique_ptr<NativeCursor>& known : m_system_cursors) {
        if (known.get() == handle) {
            return known.get();
        }
    }
    for (const std::unique_ptr<NativeCursor>& cursor : m_loaded) {
        if (cursor.get() == handle) {
            return cursor.get();
        }
    }
    return nullptr;
}

void NativeCursorSystem::stop_animation()
{
    system_tools::TimerRegistry::Timers& timers = system_tools::TimerRegistry::instance().timers();
    const auto found = timers.find(timer_name);
    // Any other timer registered under the name since then is left in place.
    if (m_timer && found != timers.end() && found->second == m_timer) {
        timers.erase(found);
    }
    m_timer.reset();
}

} // namespace kq::user_interface_pc

/*
 * Serves the base cursor system with SDL cursors. The arrow and wait cursors are made on first
 * request and kept, and cursors loaded from files stay in m_loaded until destroyed. A handle is
 * the address of an SdlCursor and is matched against these before any use. set_cursor shows the
 * first frame. For an animated cursor it registers an AnimatedCursorTimer under timer_name, which
 * calls show_frame with the time shown. stop_animation removes that timer only while it is still
 * the one registered.
 */
#include "kq/user_interface_pc/SdlCursorSystem.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <boost/filesystem/operations.hpp>

#include "kq/Exception.h"
#include "kq/system_tools/TimerRegistry.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface_pc/AnimatedCursorTimer.h"
#include "kq/user_interface_pc/CursorFileReader.h"
#include "kq/user_interface_pc/SdlCursor.h"

namespace kq::user_interface_pc {

namespace {

// Regular files only (a pipe or a device would block or never end), and no
// more than the reader accepts.
std::optional<std::string> read_file(const std::wstring& path)
{
    // The UTF-8 form of the path is what both boost and the stream are given.
    const std::string name = system_tools::to_utf8(path);
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(name, error) || error) {
        return std::nullopt;
    }
    std::ifstream stream(name, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // Asking for one byte more than the limit lets a file longer than max_file_size still yield
    // max_file_size + 1 bytes, which tells it apart from a file that just fits.
    std::string bytes(CursorFileReader::max_file_size + 1, '\0');
    stream.read(&bytes[0], std::streamsize(bytes.size()));
    // A short read sets only eofbit and failbit, so only a bad stream counts as failure, and
    // gcount trims the buffer to what was read.
    if (stream.bad()) {
        return std::nullopt;
    }
    bytes.resize(size_t(stream.gcount()));
    return bytes;
}

} // namespace

SdlCursorSystem::SdlCursorSystem()
{
    // Made first so that it is destroyed after this system, which removes its timer there.
    system_tools::TimerRegistry::instance();
}

SdlCursorSystem::~SdlCursorSystem()
{
    stop_animation();
    m_active = nullptr;
}

SdlCursorSystem::Handle SdlCursorSystem::system_cursor(SystemCursor which)
{
    // Every SystemCursor other than sc_wait gets the arrow.
    std::unique_ptr<SdlCursor>& cursor = which == sc_wait ? m_wait : m_arrow;
    // When SDL has no such system cursor, an empty SdlCursor is still kept and returned, and
    // setting it shows SDL's default cursor.
    if (!cursor) {
        cursor = std::make_unique<SdlCursor>(
            SDL_CreateSystemCursor(which == sc_wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW));
    }
    return cursor.get();
}

SdlCursorSystem::Handle SdlCursorSystem::load_cursor_file(const std::wstring& path)
{
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<SdlCursor> cursor;
    try {
        cursor = std::make_unique<SdlCursor>(CursorFileReader::read(*bytes));
    } catch (const Exception&) {
        return nullptr;
    }
    // An empty cursor means SDL refused one of its frames.
    if (cursor->empty()) {
        return nullptr;
    }
    m_loaded.push_back(std::move(cursor));
    return m_loaded.back().get();
}

void SdlCursorSystem::destroy_cursor(Handle handle)
{
    const auto found = std::find_if(m_loaded.begin(), m_loaded.end(),
                                    [handle](const std::unique_ptr<SdlCursor>& c) { return c.get() == handle; });
    // Handles of system cursors and unknown handles are ignored.
    if (found == m_loaded.end()) {
        return;
    }
    // The timer is stopped first so that show_frame never reaches the cursor about to be freed.
    if (m_active == found->get()) {
        stop_animation();
        m_active = nullptr;
        m_shown_frame = nullptr;
    }
    // Freeing the SDL cursor in use puts SDL's default back.
    m_loaded.erase(found);
}

void SdlCursorSystem::set_cursor(Handle handle)
{
    SdlCursor* cursor = find(handle);
    // Setting the shown cursor again keeps its animation where it is.
    if (!cursor || cursor == m_active) {
        return;
    }
    stop_animation();
    m_active = cursor;
    m_shown_frame = cursor->frame_at(0);
    SDL_SetCursor(m_shown_frame ? m_shown_frame : SDL_GetDefaultCursor());
    if (cursor->animated()) {
        // The timer captures this, so it is removed in stop_animation, which both replacing the
        // cursor and the destructor call.
        m_timer = std::make_shared<AnimatedCursorTimer>([this](uint64_t elapsed) { show_frame(elapsed); });
        // Assigning replaces whatever timer was registered under that name.
        system_tools::TimerRegistry::instance().timers()[timer_name] = m_timer;
    }
}

void SdlCursorSystem::show_cursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlCursorSystem::show_frame(uint64_t elapsed_microseconds)
{
    if (!m_active) {
        return;
    }
    SDL_Cursor* frame = m_active->frame_at(elapsed_microseconds);
    // SDL_SetCursor is called only when the step's frame differs from the one shown.
    if (frame && frame != m_shown_frame) {
        m_shown_frame = frame;
        SDL_SetCursor(frame);
    }
}

SdlCursor* SdlCursorSystem::find(Handle handle) const
{
    if (!handle) {
        return nullptr;
    }
    if (handle == m_arrow.get() || handle == m_wait.get()) {
        return const_cast<SdlCursor*>(static_cast<const SdlCursor*>(handle));
    }
    for (const std::unique_ptr<SdlCursor>& cursor : m_loaded) {
        if (cursor.get() == handle) {
            return cursor.get();
        }
    }
    return nullptr;
}

void SdlCursorSystem::stop_animation()
{
    system_tools::TimerRegistry::Timers& timers = system_tools::TimerRegistry::instance().timers();
    const auto found = timers.find(timer_name);
    // A timer registered under the same name by someone else is left in place.
    if (m_timer && found != timers.end() && found->second == m_timer) {
        timers.erase(found);
    }
    m_timer.reset();
}

} // namespace kq::user_interface_pc

namespace kq::user_interface {

BaseCursorSystem& platform_cursor_system()
{
    static user_interface_pc::SdlCursorSystem system;
    return system;
}

} // namespace kq::user_interface

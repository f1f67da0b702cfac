/*
 * Implements BaseNativeCursors with SDL and holds the process's NativeCursorSystem, which is built
 * on first use over a static SdlNativeCursors. create_cursor checks the image's size against its
 * pixel bytes before wrapping them in a temporary RGBA32 surface. release_platform_cursors and
 * set_platform_native_cursors both forward to that system, and platform_cursor_system returns it.
 */
#include "kq/user_interface_pc/SdlNativeCursors.h"

#include <SDL.h>

#include "kq/user_interface_pc/NativeCursorSystem.h"

namespace kq::user_interface_pc {

BaseNativeCursors::NativeCursor SdlNativeCursors::create_cursor(const CursorImage& image)
{
    // For example, a 32 by 32 image needs 32 × 32 × 4 = 4096 bytes. The product is formed in
    // size_t, and zero or negative sizes are rejected whatever it comes to.
    const size_t size = size_t(image.width) * size_t(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size) {
        return nullptr;
    }
    // The pitch is four bytes a pixel. The surface only borrows the pixels and is freed once the
    // cursor has been made from it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotspot_x, image.hotspot_y);
    SDL_FreeSurface(surface);
    return cursor;
}

BaseNativeCursors::NativeCursor SdlNativeCursors::create_system_cursor(
    user_interface::BaseCursorSystem::SystemCursor which)
{
    using user_interface::BaseCursorSystem;
    // sc_arrow, and any value not listed, falls through to the arrow.
    switch (which) {
    case BaseCursorSystem::sc_wait:
        return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    case BaseCursorSystem::sc_size_west_east:
        return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    case BaseCursorSystem::sc_size_north_south:
        return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    case BaseCursorSystem::sc_size_north_east_south_west:
        return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
    case BaseCursorSystem::sc_size_north_west_south_east:
        return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
    case BaseCursorSystem::sc_arrow:
        break;
    }
    return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void SdlNativeCursors::free_cursor(NativeCursor cursor)
{
    // A null cursor is ignored.
    if (cursor) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    }
}

void SdlNativeCursors::set_cursor(NativeCursor cursor)
{
    // Null shows SDL's default cursor.
    SDL_SetCursor(cursor ? static_cast<SDL_Cursor*>(cursor) : SDL_GetDefaultCursor());
}

void SdlNativeCursors::show_cursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

SdlNativeCursors& sdl_natives()
{
    static SdlNativeCursors sdl;
    return sdl;
}

NativeCursorSystem& sdl_cursor_system()
{
    // The natives first, so that they outlive the system.
    static NativeCursorSystem system(sdl_natives());
    return system;
}

} // namespace

void release_platform_cursors()
{
    sdl_cursor_system().release_all();
}

void set_platform_native_cursors(BaseNativeCursors* natives)
{
    // Null puts SDL's own natives back.
    sdl_cursor_system().set_natives(natives ? *natives : sdl_natives());
}

} // namespace kq::user_interface_pc

namespace kq::user_interface {

BaseCursorSystem& platform_cursor_system()
{
    return user_interface_pc::sdl_cursor_system();
}

} // namespace kq::user_interface

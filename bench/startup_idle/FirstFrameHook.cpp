// Preloaded into a program whose start is measured. At the first frame it
// presents, writes to the file descriptor named by KQ_FIRST_FRAME_FD the
// process's CPU time and the monotonic clock's time in milliseconds and the
// window's size, then ends the program: what it would do after that frame is
// not part of the measure.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void report(void* window)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu_ms = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                          + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    int width = 0;
    int height = 0;
    using SizeFunction = void (*)(void*, int*, int*);
    if (const auto size = reinterpret_cast<SizeFunction>(dlsym(RTLD_DEFAULT, "SDL_GetWindowSize"))) {
        size(window, &width, &height);
    }
    const char* fd = std::getenv("KQ_FIRST_FRAME_FD");
    if (fd != nullptr) {
        dprintf(std::atoi(fd), "%.3f %.3f %d %d\n", cpu_ms, double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6,
                width, height);
    }
    _exit(0);
}

} // namespace

extern "C" int SDL_UpdateWindowSurface(void* window)
{
    static const auto real = next<int (*)(void*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    report(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
    static const auto real = next<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    report(window);
    return result;
}

extern "C" void SDL_GL_SwapWindow(void* window)
{
    static const auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    real(window);
    report(window);
}

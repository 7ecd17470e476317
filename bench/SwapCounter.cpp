// Loaded into an OpenGL program with LD_PRELOAD: counts the frames it shows (its buffer swaps)
// and writes the rate on standard error every two seconds, so that programs of any origin are
// measured alike.
#include <dlfcn.h>
#include <cstdio>
#include <ctime>

struct _XDisplay;
using Display = _XDisplay;
using GLXDrawable = unsigned long;

static double now()
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void countFrame()
{
    static double since;
    static int frames;
    const double t = now();
    if (since == 0)
        since = t;
    ++frames;
    if (t - since >= 2.0) {
        std::fprintf(stderr, "swap counter: %.2f frames per second\n", frames / (t - since));
        frames = 0;
        since = t;
    }
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static auto real = reinterpret_cast<void (*)(Display*, GLXDrawable)>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    countFrame();
}

// Programs that draw through EGL (xscreensaver 6 does) show their frames here.
extern "C" unsigned eglSwapBuffers(void* display, void* surface)
{
    static auto real = reinterpret_cast<unsigned (*)(void*, void*)>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const unsigned shown = real(display, surface);
    countFrame();
    return shown;
}

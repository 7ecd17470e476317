// Loaded into an OpenGL program with LD_PRELOAD: counts the frames it shows (its buffer swaps)
// and writes the rate of each of its windows on standard error every two seconds, so that
// programs of any origin are measured alike.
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

// Each window (drawable or surface) is counted apart: a program may show several, one a monitor.
struct WindowCount {
    const void* window;
    double since;
    int frames;
};

static void countFrame(const void* window)
{
    static WindowCount counts[16];
    static int used;
    WindowCount* count = nullptr;
    for (int i = 0; i < used && !count; ++i)
        if (counts[i].window == window)
            count = &counts[i];
    if (!count) {
        if (used == 16)
            return;
        count = &counts[used++];
        count->window = window;
    }
    const double t = now();
    if (count->since == 0)
        count->since = t;
    ++count->frames;
    if (t - count->since >= 2.0) {
        std::fprintf(stderr, "swap counter: %.2f frames per second in window %p\n",
                     count->frames / (t - count->since), window);
        count->frames = 0;
        count->since = t;
    }
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static auto real = reinterpret_cast<void (*)(Display*, GLXDrawable)>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    countFrame(reinterpret_cast<const void*>(drawable));
}

// Programs that draw through EGL (xscreensaver 6 does) show their frames here.
extern "C" unsigned eglSwapBuffers(void* display, void* surface)
{
    static auto real = reinterpret_cast<unsigned (*)(void*, void*)>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const unsigned shown = real(display, surface);
    countFrame(surface);
    return shown;
}

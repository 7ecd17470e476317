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

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable);
    static double since;
    static int frames;
    if (!real)
        real = reinterpret_cast<void (*)(Display*, GLXDrawable)>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    const double t = now();
    if (since == 0)
        since = t;
    ++frames;
    if (t - since >= 2.0) {
        fprintf(stderr, "swap counter: %.2f frames per second\n", frames / (t - since));
        frames = 0;
        since = t;
    }
}

// Times a program from launch to the moment the X server maps its window, as the server sees
// it (no polling), then reads the program's resident memory once it has idled.
//
// Usage: startup_probe [--idle-ms N] PROGRAM [ARGS...]
// Prints "MILLISECONDS KILOBYTES" on one line; exits non-zero when no window appeared.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ResidentMemory.h"

namespace
{
constexpr int kWindowTimeoutMs = 20000;

double NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The process that owns the window, as the toolkit records it; 0 when not recorded.
long WindowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// Lets an X error (a window gone before its property was read) pass without ending the probe.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}
}

int main(int argc, char** argv)
{
    int idleMs = 1000;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--idle-ms") == 0)
    {
        idleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: startup_probe [--idle-ms N] PROGRAM [ARGS...]\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0)
    {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    double mappedAt = -1;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    while (mappedAt < 0 && NowMs() - start < kWindowTimeoutMs)
    {
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            // A top-level window of the child, or of no recorded owner (nothing else starts).
            const long owner = WindowPid(display, event.xmap.window);
            if (owner == 0 || owner == child)
            {
                mappedAt = NowMs();
                break;
            }
        }
        if (mappedAt < 0)
            poll(&wait, 1, 50);
        int status;
        if (mappedAt < 0 && waitpid(child, &status, WNOHANG) == child)
        {
            std::fprintf(stderr, "startup_probe: %s ended without a window\n", argv[first]);
            return 1;
        }
    }

    long kilobytes = -1;
    if (mappedAt >= 0)
    {
        usleep(static_cast<useconds_t>(idleMs) * 1000);
        kilobytes = ResidentKibibytes(std::to_string(child));
    }
    kill(child, SIGTERM);
    int status;
    if (waitpid(child, &status, 0) < 0 && errno != ECHILD)
        std::perror("waitpid");
    XCloseDisplay(display);
    if (mappedAt < 0)
    {
        std::fprintf(stderr, "startup_probe: no window within %d ms\n", kWindowTimeoutMs);
        return 1;
    }
    std::printf("%.1f %ld\n", mappedAt - start, kilobytes);
    return 0;
}

// map_watch.cpp -- when the X server maps a window: a connection of its own watches every
// window of the root, says "ready" once the server will report to it, then prints
// "server_mapped NANOSECONDS" (CLOCK_REALTIME) for the first window mapped and ends.
// Ends with status 1 when no window is mapped within the seconds given (default 10).
// Usage: map_watch [SECONDS]; bench/startup_bench.sh runs it beside each start.
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    // Once the server has answered, it reports every map that follows to this connection.
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const long long deadline = now_ns() + seconds * 1000000000LL;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                // Read at once: the event was queued when the server mapped the window.
                std::printf("server_mapped %lld\n", now_ns());
                XCloseDisplay(d);
                return 0;
            }
        }
        const long long left = deadline - now_ns();
        if (left <= 0)
            break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left / 1000000) + 1);
    }
    XCloseDisplay(d);
    return 1;
}

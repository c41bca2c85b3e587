// reset_display.cpp -- loaded into the game before libX11 (LD_PRELOAD), it makes the first
// GM_RESET_CONNECTIONS display connections fail as a regenerating X server resets them
// (errno ECONNRESET), so a test can watch the game's start-up meet that reset on any server.
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>

extern "C" void *XOpenDisplay(const char *name)
{
    static int resets_left = [] {
        const char *n = std::getenv("GM_RESET_CONNECTIONS");
        return n ? std::atoi(n) : 0;
    }();
    if (resets_left > 0) {
        resets_left--;
        errno = ECONNRESET;
        return nullptr;
    }
    using OPEN = void *(*)(const char *);
    static OPEN real_open = reinterpret_cast<OPEN>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return real_open ? real_open(name) : nullptr;
}

// startup_probe.cpp -- the program's start and end as main runs them, up to the first window,
// with the wall-clock time of each stage: main entered, gm_init done, the window mapped (as
// the X server reports it to a second connection of the probe's own), the first display
// mode set (palette and all), gm_exit begun and done. Prints "stage NANOSECONDS" lines
// (CLOCK_REALTIME), the processor time of gm_init and gm_exit, and the peak resident memory.
// Usage: startup_probe GAME_DIR [-nosound]: it starts as the program in GAME_DIR would.
#define ALLEGRO_NO_MAGIC_MAIN
#include <X11/Xlib.h>
#include <allegro.h>
#include <poll.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "display/display.h"
#include "shell/startup.h"
#include "store/config.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

long long clock_ns(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long long now_ns() { return clock_ns(CLOCK_REALTIME); }
long long cpu_ns() { return clock_ns(CLOCK_PROCESS_CPUTIME_ID); }

// Waits (two seconds at most) for the server to map a window and notes when it did.
void watch_for_map(Display *d, long long *mapped)
{
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                *mapped = now_ns();
                return;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const long long entered = now_ns(), cpu_entered = cpu_ns();
    if (argc < 2)
        return 2;
    const std::string program = std::string(argv[1]) + "/gemlorn";
    gm_enter_program_dir(program.c_str());
    argv[1] = argv[0];
    gm_check_args(argc - 1, argv + 1);
    gm_init();
    const long long started = now_ns(), cpu_started = cpu_ns();
    Display *watcher = XOpenDisplay(nullptr);
    long long mapped = 0;
    std::thread watch;
    if (watcher) {
        XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
        XSync(watcher, False);
        watch = std::thread(watch_for_map, watcher, &mapped);
    }
    update_theme_filenames(gm_options.theme_file);
    // What the logo intro does first.
    gm_gfx_mode(320, 240, black_palette);
    screen_buffer = create_bitmap(320, 240);
    const long long mode_set = now_ns();
    if (watch.joinable())
        watch.join();
    if (watcher)
        XCloseDisplay(watcher);
    // What the menus' leaving does before main ends the program: it wakes the library's
    // timer, and its transition lasts longer than the timer's longest sleep.
    gm_wake_library_timer();
    rest(60);
    const long long exit_start = now_ns(), cpu_exit_start = cpu_ns();
    gm_exit();
    const long long ended = now_ns(), cpu_ended = cpu_ns();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("main %lld\ninit_done %lld\nmapped %lld\nmode_set %lld\nexit_start %lld\n"
                "exit_done %lld\ninit_cpu %lld\nexit_cpu %lld\npeak_rss_kib %ld\n",
                entered, started, mapped, mode_set, exit_start, ended, cpu_started - cpu_entered,
                cpu_ended - cpu_exit_start, usage.ru_maxrss);
    return 0;
}

// pacing_run.cpp -- measures how the game paces its frames: starts the game's services as
// the program does, plays a game of a mode on a theme for a number of seconds (gravity
// alone moves the stacks), and reports frames presented per second, the worst interval
// between two frames and the program's CPU time as a share of one core. The game is then
// quit with Escape and Y, as a player would. For comparison it can also measure the
// library idling in its window, or a loop paced by the library's own retrace wait.
// It can also measure the frame wait alone.
// Usage: pacing_run DIR THEME MODE SECONDS, or pacing_run DIR - idle|library|wait SECONDS.
// With XSERVER_PID set it also measures that process's CPU time over the same seconds.
// Prints one line: "frames N seconds S fps F worst_ms W cpu_percent C server_percent X".
#include <allegro.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game.h"
#include "core/stack.h"
#include "core/timers.h"
#include "display/display.h"
#include "modes/play.h"
#include "shell/startup.h"
#include "store/config.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

using CLOCK = std::chrono::steady_clock;

double seconds_of(CLOCK::duration d) { return std::chrono::duration<double>(d).count(); }

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds used so far by the process of the given id (the X server), or 0.
double process_cpu_seconds(long pid)
{
    if (pid <= 0)
        return 0;
    FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const char *p = read ? std::strrchr(line, ')') : nullptr;
    unsigned long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                          &stime) != 2)
        return 0;
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

struct MEASURE {
    bool running = false;
    CLOCK::time_point start, last;
    double cpu_start = 0;
    long server_pid = 0;
    double server_start = 0, server = 0;
    long frames = 0;
    double worst = 0;
    double length = 10;
    bool done = false;
    double seconds = 0, cpu = 0;
};

MEASURE m;

void begin_measure()
{
    m.running = true;
    m.start = m.last = CLOCK::now();
    m.cpu_start = cpu_seconds();
    m.server_start = process_cpu_seconds(m.server_pid);
}

void count_frame(CLOCK::time_point now)
{
    m.worst = std::max(m.worst, seconds_of(now - m.last));
    m.last = now;
    m.frames++;
}

void end_measure()
{
    m.seconds = seconds_of(CLOCK::now() - m.start);
    m.cpu = cpu_seconds() - m.cpu_start;
    m.server = process_cpu_seconds(m.server_pid) - m.server_start;
    m.running = false;
    m.done = true;
}

// Counts the frames of the game screen once play has begun; then quits.
void on_present(BITMAP *b)
{
    gm_present_hook = nullptr;
    gm_screen_blit(b);
    gm_present_hook = on_present;
    // Play has begun once gravity runs.
    const bool playing = b == gm_theme.canvas && core_timer_period(core_drop_stack0) > 0;
    if (!m.running && !m.done && playing) {
        begin_measure();
        return;
    }
    if (m.running) {
        const CLOCK::time_point now = CLOCK::now();
        count_frame(now);
        if (seconds_of(now - m.start) >= m.length) {
            end_measure();
            key[KEY_ESC] = 1; // the quit prompt, then Y
        }
        return;
    }
    if (m.done && b == gm_theme.canvas) {
        key[KEY_ESC] = 0;
        key[KEY_Y] = 1;
    } else if (m.done) {
        key[KEY_ESC] = key[KEY_ESC] ? 0 : 1; // the score screens after a one-player game
    }
}

void run_game(const char *theme, int mode)
{
    ustrzcpy(gm_options.theme_file, sizeof gm_options.theme_file, theme);
    gm_present_hook = on_present;
    gm_play(mode);
    gm_present_hook = nullptr;
}

// The window open, nothing drawn: what the library costs by itself.
void run_idle()
{
    begin_measure();
    rest(static_cast<unsigned>(m.length * 1000));
    end_measure();
}

// The program's frame wait alone, nothing drawn or presented: how late this machine wakes
// a sleeper.
void run_wait_only()
{
    begin_measure();
    while (seconds_of(CLOCK::now() - m.start) < m.length) {
        gm_wait_retrace();
        count_frame(CLOCK::now());
    }
    end_measure();
}

// The front end's buffer presented after each of the library's own retrace waits.
void run_library_vsync()
{
    begin_measure();
    while (seconds_of(CLOCK::now() - m.start) < m.length) {
        vsync();
        gm_screen_blit(screen_buffer);
        count_frame(CLOCK::now());
    }
    end_measure();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 || chdir(argv[1]) != 0)
        return 2;
    const std::string theme = argv[2], what = argv[3];
    m.length = std::atof(argv[4]);
    if (const char *pid = std::getenv("XSERVER_PID"))
        m.server_pid = std::atol(pid);
    nosound = 1;
    gm_init();
    gm_screen_mode = 1;
    // The window's multiple, or -1 for full screen, when a case asks for one.
    if (const char *mode = std::getenv("PACING_SCREEN_MODE"))
        gm_screen_mode = static_cast<int8_t>(std::atoi(mode));
    gm_options.vsync = 1;
    gm_options.transitions = 1;
    gm_gfx_mode(320, 240, screen_palette);
    if (!screen_buffer)
        screen_buffer = create_bitmap(320, 240);
    clear_bitmap(screen_buffer);
    if (what == "idle")
        run_idle();
    else if (what == "library")
        run_library_vsync();
    else if (what == "wait")
        run_wait_only();
    else
        run_game(theme.c_str(), std::atoi(what.c_str()));
    if (!m.done) {
        std::printf("no game was measured\n");
        return 1;
    }
    std::printf(
        "frames %ld seconds %.3f fps %.2f worst_ms %.2f cpu_percent %.2f server_percent %.2f\n",
        m.frames, m.seconds, m.frames / m.seconds, m.worst * 1000, 100 * m.cpu / m.seconds,
        100 * m.server / m.seconds);
    gm_exit();
    return 0;
}
END_OF_MAIN()

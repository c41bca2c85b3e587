// front_probe.cpp -- runs the logo intro, the credits or the idle main menu with the real
// library (timer, keyboard, window) in a given game folder and reports what they presented
// and played.
// Usage: front_probe DIR logo|credits|credits_off|main_menu
// It opens the front end's window first and waits for a file "probe.go" in DIR, so a test
// can focus the window and hold keys before anything starts. While running it prints
// "frame N" for every presented frame; at the end one report line, then it shuts down.
#include <allegro.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "gfx/transitions.h"
#include "menu/credits.h"
#include "menu/logo.h"
#include "menu/menu.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

namespace {

using CLOCK = std::chrono::steady_clock;

int frames = 0;
std::vector<double> frame_ms; // when each frame was presented, from the start
CLOCK::time_point started;
struct HEARD {
    SAMPLE *sample;
    int after_frames;
};
std::vector<HEARD> heard;
int quit_menu_at = 0; // the main menu is left after this many frames; 0: never

double ms_since_start()
{
    return std::chrono::duration<double, std::milli>(CLOCK::now() - started).count();
}

// Counts the frame and then presents it for real.
void present(BITMAP *b)
{
    frames++;
    frame_ms.push_back(ms_since_start());
    std::printf("frame %d\n", frames);
    std::fflush(stdout);
    gm_present_hook = nullptr;
    gm_screen_blit(b);
    gm_present_hook = present;
    if (quit_menu_at && frames >= quit_menu_at)
        menu_quit = 1;
}

// Processor time the probe has used so far, user and system.
double cpu_ms()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void hear(SAMPLE *s, int, int) { heard.push_back({s, frames}); }

// Frames presented before the first time s was heard, or -1; and how often it was heard.
void report_sound(const char *name, SAMPLE *s)
{
    int first = -1, times = 0;
    for (const HEARD &h : heard)
        if (h.sample == s) {
            if (first < 0)
                first = h.after_frames;
            times++;
        }
    std::printf(" %s %d x%d", name, first, times);
}

void run_logo()
{
    k7_logo();
    std::printf("logo frames %d counted %d split %zu loop_ms %.0f", frames, logo_frame,
                gef_split_offsets(120).size(), frames > 241 ? frame_ms[240] - frame_ms[0] : 0.0);
    // The logo sound is freed with the intro; it is the one that is not the swoosh.
    SAMPLE *logo_sound = nullptr;
    for (const HEARD &h : heard)
        if (h.sample != gm_sound[SOUND_SWOOSH])
            logo_sound = h.sample;
    report_sound("logo_sound", logo_sound);
    report_sound("swoosh", gm_sound[SOUND_SWOOSH]);
    std::printf(" cpu_ms %.0f\n", cpu_ms());
}

void run_credits(int transitions)
{
    gm_options.transitions = transitions;
    screen_buffer = create_bitmap_ex(8, 320, 240);
    set_palette(screen_palette);
    build_credit_list();
    do_credits(&credits);
    // The longest time between two frames: a pause, if one was waited out.
    double longest = 0;
    for (size_t i = 1; i < frame_ms.size(); i++)
        longest = std::max(longest, frame_ms[i] - frame_ms[i - 1]);
    std::printf("credits frames %d longest_gap_ms %.0f\n", frames, longest);
}

// The main menu without transitions: the first frame is shown, then its loop presents one
// frame a pass until 120 passes are done; the time from the first pass to the last.
void run_main_menu()
{
    gm_options.transitions = 0;
    constexpr int loop_frames = 120;
    quit_menu_at = 1 + loop_frames;
    gm_main_menu();
    const int counted = frames - 1;
    std::printf("menu frames %d loop_ms %.0f cpu_ms %.0f\n", counted,
                counted == loop_frames ? frame_ms[loop_frames] - frame_ms[1] : 0.0, cpu_ms());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || chdir(argv[1]) != 0)
        return 2;
    gm_init();
    // The logo and the credits keep their pace whatever the setting; off shows they do.
    gm_options.vsync = 0;
    k7ss_play_observer = hear;
    gm_gfx_mode(320, 240, black_palette);
    std::printf("window\n");
    std::fflush(stdout);
    while (!exists("probe.go"))
        rest(10);
    gm_present_hook = present;
    started = CLOCK::now();
    if (!std::strcmp(argv[2], "logo"))
        run_logo();
    else if (!std::strcmp(argv[2], "credits"))
        run_credits(1);
    else if (!std::strcmp(argv[2], "credits_off"))
        run_credits(0);
    else if (!std::strcmp(argv[2], "main_menu"))
        run_main_menu();
    else
        return 2;
    std::fflush(stdout);
    gm_present_hook = nullptr;
    gm_exit();
    return 0;
}
END_OF_MAIN()

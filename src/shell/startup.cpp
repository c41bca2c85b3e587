// startup.cpp -- the command line, start-up and shutdown, each in its fixed order.
#include "shell/startup.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/random.h"
#include "display/display.h"
#include "display/screen_key.h"
#include "gfx/transitions.h"
#include "modes/joystick.h"
#include "shell/command_line.h"
#include "shell/window_identity.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/extra_settings.h"
#include "store/save_paths.h"
#include "store/saved_file.h"
#include "store/scores.h"
#include "theme/front_data.h"

uint8_t nosound = 0;

const char *const gm_version_banner = "Gemlorn version 1.35, 2001, by the Gemlorn developers\n";

namespace {

constexpr char window_title[] = "Gemlorn";
constexpr int pan_table[6] = {128, 128, 90, 166, 166, 90};

// An X server started without -noreset regenerates itself whenever its last client leaves,
// and a connection that arrives at that moment is reset (errno ECONNRESET, no reason from the
// library). The moment passes at once, so the connection is tried once more after a pause.
constexpr unsigned reset_retry_pause_us = 200000;

int install_library()
{
    errno = 0;
    return install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
}

// Why the library could not start, for the terminal: there is no display for a message box.
void report_start_failure(int error, bool reset_twice)
{
    const char *display = std::getenv("DISPLAY");
    std::string why;
    if (!display || !display[0])
        why = "no X display is set (DISPLAY is empty)";
    else if (reset_twice)
        why = std::string("the X display \"") + display +
              "\" reset the connection, and again when it was tried once more: " +
              std::strerror(ECONNRESET);
    else
        why = std::string("the X display \"") + display + "\" could not be opened" +
              (error ? std::string(": ") + std::strerror(error) : std::string());
    if (allegro_error[0])
        why += std::string(" (") + allegro_error + ")";
    std::fprintf(stderr, "Gemlorn cannot start: %s\n", why.c_str());
}

void start_library()
{
    gm_name_window();
    int failed = install_library();
    const bool reset = failed && errno == ECONNRESET;
    if (reset) {
        usleep(reset_retry_pause_us);
        failed = install_library();
    }
    if (failed) {
        report_start_failure(errno, reset && errno == ECONNRESET);
        std::exit(1);
    }
    set_window_title(window_title);
}

// The directory of the running program itself, links resolved.
std::string real_program_dir()
{
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string dir(path, static_cast<size_t>(n));
    return dir.substr(0, dir.rfind('/') + 1);
}

// The directory of the file a path names, links resolved; empty when it cannot be resolved.
std::string resolved_dir(const char *path)
{
    char real[PATH_MAX];
    if (!realpath(path, real))
        return {};
    std::string dir(real);
    return dir.substr(0, dir.rfind('/') + 1);
}

void start_sound()
{
    k7ss_init(sound_quality_chart[gm_options.sound_quality], gm_options.stereo_mode);
    k7ss_set_effects_channels(4);
    k7ss_set_music_volume(gm_options.music_volume);
    k7ss_set_sound_volume(gm_options.sound_volume);
    std::memcpy(gm_panning, pan_table, sizeof pan_table);
}

// The library's keyboard opens an X input method, and the X library then reads and parses
// the locale's whole table of compose sequences (thousands of lines, about a third of the
// start-up's processor time) that only dead keys in typed text would use. Unless the player
// names a compose table of their own, the keyboard is installed with an empty one; the
// environment is put back at once, so nothing started later sees the change.
void install_keyboard_without_compose_table()
{
    const bool own_table = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!own_table)
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    install_keyboard();
    if (!own_table)
        unsetenv("XCOMPOSEFILE");
}

[[noreturn]] void not_installed()
{
    allegro_message("Game not installed correctly!");
    std::exit(0);
}

// gm.dat must be a plain file: a pipe in its place would hold every read of it for good.
bool data_file_present()
{
    PACKFILE *f = gm_open_player_file("gm.dat");
    if (f)
        pack_fclose(f);
    return f != nullptr;
}

} // namespace

void gm_enter_program_dir(const char *argv0)
{
    // Found through PATH (perhaps through a link): the files lie beside the real program.
    // Started by a path that is a link (an installed game's /usr/games/gemlorn): likewise.
    const char *slash = std::strrchr(argv0, '/');
    std::string dir = slash ? resolved_dir(argv0) : real_program_dir();
    if (slash && dir.empty())
        dir.assign(argv0, static_cast<size_t>(slash - argv0 + 1));
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        return;
}

int gm_start_online = GM_START_MENUS;

void gm_check_args(int argc, char **argv)
{
    switch (gm_read_command_line(argc, argv)) {
    case GM_COMMAND_PLAY: return;
    case GM_COMMAND_NOSOUND: nosound = 1; return;
    case GM_COMMAND_HOST: gm_start_online = GM_START_HOST; return;
    case GM_COMMAND_JOIN: gm_start_online = GM_START_JOIN; return;
    case GM_COMMAND_BAD_ADDRESS:
        std::fprintf(stderr, "gemlorn: '%s' names no port or address to play at\n", argv[1]);
        std::exit(2);
    case GM_COMMAND_BANNER:
        start_library();
        allegro_message("%s", gm_version_banner);
        allegro_exit();
        std::exit(1);
    case GM_COMMAND_VERSION: std::printf("%s\n", gm_version_line); std::exit(0);
    case GM_COMMAND_HELP: gm_print_help(stdout); std::exit(0);
    case GM_COMMAND_REPLAY:
        if (argc < 3) {
            std::fprintf(stderr, "gemlorn: --replay needs a file\nTry 'gemlorn --help'.\n");
            std::exit(2);
        }
        return;
    case GM_COMMAND_UNKNOWN:
        std::fprintf(stderr, "gemlorn: unknown option '%s'\nTry 'gemlorn --help'.\n", argv[1]);
        std::exit(2);
    }
}

void gm_init()
{
    start_library();
    set_close_button_callback(nullptr);
    if (!data_file_present())
        not_installed();
    install_timer();
    install_keyboard_without_compose_table();
    gm_watch_screen_key();
    install_mouse();
    gm_watch_close_button();
    three_finger_flag = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
    gm_load_config(gm_save_path(GM_SETTINGS_FILE));
    gm_load_extra_settings(gm_extra_settings_path(false));
    // gm.cfg keeps the doubled window for the larger windows and full screen.
    if (gm_screen_mode == 2 && gm_extra.screen_mode != 0)
        gm_screen_mode = static_cast<int8_t>(gm_extra.screen_mode);
    if (gm_options.joystick)
        zel_joy_install();
    if (!nosound)
        start_sound();
    if (!gm_load_data()) {
        gm_free_data();
        not_installed();
    }
    if (!gm_load_scores(&gm_scores, gm_save_path(GM_SCORES_FILE)))
        gm_reset_scores();
    gef_init(320, 240);
    zel_randomize();
}

void gm_exit()
{
    gm_wake_library_timer(); // the menus' leaving has done it already, other ways out not
    gm_free_data();
    gm_extra.screen_mode = gm_screen_mode >= 3 || gm_screen_mode == GM_SCREEN_FULL ? gm_screen_mode
                                                                                   : 0;
    // Both settings files are saved, and a failure of either is told once.
    bool kept = gm_save_config(gm_prepare_save_path(GM_SETTINGS_FILE)) != 0;
    std::string why = kept ? "" : gm_save_failure();
    if (!gm_save_extra_settings(gm_extra_settings_path(true)) && kept) {
        kept = false;
        why = gm_save_failure();
    }
    if (!kept)
        allegro_message("The settings could not be saved: %s", why.c_str());
    gm_destroy_scores(&gm_scores);
    k7ss_exit();
    if (screen_buffer) {
        destroy_bitmap(screen_buffer);
        screen_buffer = nullptr;
    }
    gef_exit();
    zel_joy_remove();
    remove_mouse();
    remove_keyboard();
    remove_timer();
    gm_release_present_buffer();
    set_gfx_mode(GFX_TEXT, 80, 25, 80, 25);
    allegro_exit();
}

// config.h -- the player's settings, both players' keys, and the settings file gm.cfg.
// The file holds the first eleven fields of GM_OPTIONS, the screen mode and the ten keys;
// everything is corrected into range as it is read, so the rest of the program trusts it.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

// Saved and loaded by gm_save_config / gm_load_config: a new stored field must be added to both.
struct GM_OPTIONS {
    int32_t wild_card;     // 1: stacks may hold wild cards
    int32_t bomb;          // 1: bomb stacks may appear
    int32_t effects;       // 1: removed blocks fly off the well
    int32_t transitions;   // 1: animated screen changes; 0: palette fades
    int32_t joystick;      // 1: the joystick service is installed
    int32_t sound_volume;  // 0..100
    int32_t music_volume;  // 0..100
    int32_t sound_quality; // index into sound_quality_chart
    int32_t stereo_mode;   // 0 mono, 1 stereo, 2 reverse stereo
    int32_t vsync;         // 1: wait for the retrace before each presented frame
    char theme_file[256];  // path of the theme file, NUL-terminated
    // Per-run selections of the play and score menus; never stored.
    int32_t start_level;      // 0..9: games start at level start_level + 1
    int32_t destroyer_blocks; // index into block_chart
    int32_t frenzy_time;      // index into the two time charts
};

// One player's keys, as library key codes (indexes into key[]). Stored with the settings.
struct GM_CONTROLS {
    int32_t left;
    int32_t right;
    int32_t drop;
    int32_t rotate_up;
    int32_t rotate_down;
};

// The defaults of every setting: the settings record starts from them, reset_options sets
// the stored ones, the settings reader gives them for values below their range, and the
// menus start the per-run selections from them.
constexpr GM_OPTIONS gm_default_options = {
    1,        // wild_card
    1,        // bomb
    1,        // effects
    1,        // transitions
    0,        // joystick
    100,      // sound_volume
    100,      // music_volume
    2,        // sound_quality: 22050 Hz
    0,        // stereo_mode: mono
    1,        // vsync
    "GM.GTZ", // theme_file: the default theme
    0,        // start_level: level 1
    1,        // destroyer_blocks: 100 blocks
    1,        // frenzy_time: 1:00
};
constexpr int8_t GM_DEFAULT_SCREEN_MODE = 1; // windowed
// The theme that stands in for a theme file that does not exist.
constexpr char GM_FALLBACK_THEME[] = "gm.gtz";

extern GM_OPTIONS gm_options;                  // the settings in force
extern std::array<GM_CONTROLS, 2> gm_controls; // [0] player 1, [1] player 2
extern int8_t gm_screen_mode;                  // 1 windowed, 2 windowed at double size
// Screen modes that gm.cfg does not hold (it keeps 2 for them, gemlorn.conf the mode): 3 and
// up a window of that whole multiple, GM_SCREEN_FULL the whole desktop.
constexpr int8_t GM_SCREEN_FULL = -1;
constexpr int8_t GM_SCREEN_MAX_SCALE = 16;

constexpr int sound_quality_chart[5] = {8000, 11025, 22050, 33075, 44100};
constexpr const char *sound_quality_text[5] = {"Bad", "AM Quality", "FM Quality", "Excellent",
                                               "CD Quality"};
constexpr const char *stereo_mode_text[3] = {"Mono", "Stereo", "Reverse Stereo"};
constexpr const char *screen_mode_text[3] = {"Full Screen", "Windowed", "Windowed (2x)"};
constexpr const char *toggle_text[2] = {"Off", "On"};
constexpr int block_chart[10] = {50, 100, 150, 200, 250, 300, 350, 400, 450, 500};
constexpr int time_minutes_chart[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
constexpr int time_seconds_chart[10] = {30, 0, 30, 0, 30, 0, 30, 0, 30, 0};

// The top of each setting's range (every one starts at 0), for the menus and the reader.
constexpr int GM_VOLUME_MAX = 100;
constexpr int GM_SOUND_QUALITY_MAX = static_cast<int>(std::size(sound_quality_chart)) - 1;
constexpr int GM_STEREO_MODE_MAX = static_cast<int>(std::size(stereo_mode_text)) - 1;
// The start level, the block count and the time limit: one index into ten-entry charts.
constexpr int GM_CHART_MAX = static_cast<int>(std::size(block_chart)) - 1;

constexpr int GM_CONFIG_SIZE = 293; // bytes of a settings file

// Sets the eleven stored settings and both players' keys to their defaults.
void reset_options();
// Reads the settings file; a missing file or a wrong tag gives the defaults. A file that is
// there but cannot be read (a pipe, no permission) gives them too, and is never saved over.
void gm_load_config(const char *filename);
// Writes the settings file through a temporary file, so a failed write keeps the old one.
// Returns 1 when the new file is in place, 0 otherwise (gm_save_failure() tells why).
int gm_save_config(const char *filename);

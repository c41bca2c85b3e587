// extra_settings.h -- the settings that came after gm.cfg's fixed layout, kept as plain
// "key = value" lines in gemlorn.conf beside it, so gm.cfg stays as older copies read it.
#pragma once

// Who plays player 2 in the two-player games.
enum { PLAYER2_HUMAN, PLAYER2_EASY, PLAYER2_NORMAL, PLAYER2_HARD, PLAYER2_CHOICES };
constexpr const char *player2_text[PLAYER2_CHOICES] = {"Human", "Computer: Easy",
                                                       "Computer: Normal", "Computer: Hard"};

// Read by gm_load_extra_settings, written by gm_save_extra_settings; a new field goes
// through both and the table of keys in extra_settings.cpp.
struct GM_EXTRA_SETTINGS {
    int player2;     // PLAYER2_HUMAN..PLAYER2_HARD
    int screen_mode; // 0: as gm.cfg says; 3..GM_SCREEN_MAX_SCALE or GM_SCREEN_FULL (config.h)
};

constexpr GM_EXTRA_SETTINGS gm_default_extra = {PLAYER2_HUMAN, 0};
extern GM_EXTRA_SETTINGS gm_extra; // the extra settings in force

// Where gemlorn.conf is kept: the folder gm.cfg is kept in (store/save_paths.h); for
// writing, that folder is made first.
const char *gm_extra_settings_path(bool for_writing);

// Reads the file: every known key with a good value takes it, a bad value or a missing
// key leaves the default, and every other line is kept to be written back as it was.
// 1 when the file was read, 0 when it is not there or cannot be read (all defaults).
int gm_load_extra_settings(const char *filename);
// Writes the known keys and then the lines kept from the file read, by the safe replace of
// store/saved_file.h. 1 on success.
int gm_save_extra_settings(const char *filename);

// save_paths.h -- where the settings file gm.cfg and the score file gm.hs are kept: beside the
// program when its folder is the player's to write, else in the player's own folders.
#pragma once

#include <string>

// The files the game writes.
enum GM_SAVE_FILE { GM_SETTINGS_FILE, GM_SCORES_FILE };

// The file the install puts into the game's folder (dist/installed): a folder that holds it
// is never written, even by root. A copy of build/game/ has none.
extern const char *const gm_installed_mark;

// Where the file is read from and written to. Called with the program's folder as the working
// directory (start-up moves there). A folder the player can write, unless it is installed
// (it holds gm_installed_mark), keeps the file beside the program under its plain name
// ("gm.cfg", "gm.hs"); otherwise settings go to $XDG_CONFIG_HOME/gemlorn/ (default
// ~/.config/gemlorn/) and scores to $XDG_DATA_HOME/gemlorn/ (default ~/.local/share/gemlorn/).
// The text stays valid until the next call for the same file.
const char *gm_save_path(GM_SAVE_FILE file);

// The same path, after making the folders it lies in (mode 0700, as the player's own):
// for writing. A folder that cannot be made shows when the file cannot be created.
const char *gm_prepare_save_path(GM_SAVE_FILE file);

// A replay's file `name` in the folder "replays" beside the score file (the player's data
// folder when gm.hs goes there); with `prepare`, the folders are made first, for writing.
std::string gm_replay_path(const char *name, bool prepare);

// theme_folder.h -- a theme as an editable folder: a plain-text manifest of sizes, positions
// and the header byte, PCX pictures in the theme's palette (blocks, background or tiles and
// their map, the font as a 16 x 16 glyph sheet) and one WAV file per sound. The generator
// writes its themes this way and the theme tool turns folders into theme files and back.
#pragma once

#include <string>

#include "theme/theme.h"

// Names of the sound files (without ".wav"), in the theme file's order.
extern const char *const theme_sound_names[GM_THEME_SOUNDS];

// Writes the folder (created if missing) from a theme whose pictures, font and, when tile
// sizes are above 0, tiles exist. Returns an empty string or the reason it failed.
std::string theme_folder_write(GM_THEME *theme, const char *dir);

// Fills theme from the folder: everything gm_save_theme writes (magic, palette, blocks,
// background or tiles and map, font, positions, sounds), nothing else. Returns an empty
// string or the reason it refused; on refusal the theme holds nothing to release. A theme
// read from a folder is released with gm_destroy_theme, as every theme is.
std::string theme_folder_read(GM_THEME *theme, const char *dir);

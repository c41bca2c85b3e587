// gen_theme.h -- the themes the game ships, built in memory: palette, gems, background
// (raw or cut into tiles with a map), positions for one- and two-player games, font, sounds.
#pragma once

#include "theme/theme.h"

enum THEME_KIND { THEME_NIGHT, THEME_CAVERN, THEME_AURORA };

// Builds the theme; release it with gm_destroy_theme. Returns 0 when a picture does
// not fit the format (a tiled design with more than 40 distinct tiles).
int build_theme(GM_THEME *theme, THEME_KIND kind);

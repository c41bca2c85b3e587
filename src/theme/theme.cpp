// theme.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "theme/theme.h"

GM_THEME gm_theme{};
char music_name[256]{};
int gm_load_theme(GM_THEME *theme, const char *filename) { return {}; }
int gm_save_theme(GM_THEME *theme, const char *filename) { return {}; }
void gm_destroy_theme(GM_THEME *theme) { }
int gm_initialize_theme(GM_THEME *theme) { return {}; }
void update_theme_filenames(const char *path) { }

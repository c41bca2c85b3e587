// config.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "store/config.h"

GM_OPTIONS gm_options{};
std::array<GM_CONTROLS, 2> gm_controls{};
int8_t gm_screen_mode{};
void reset_options() { }
void gm_load_config(const char *filename) { }
int gm_save_config(const char *filename) { return {}; }

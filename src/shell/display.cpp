// display.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "shell/display.h"

void (*gm_present_hook)(BITMAP *bitmap){};
void gm_gfx_mode(int w, int h, PALETTE palette) { }
void gm_gfx_mode_force(int w, int h, PALETTE palette) { }
void gm_vsync() { }
void gm_screen_blit(BITMAP *bitmap) { }

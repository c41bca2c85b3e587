// display.h -- choosing the display mode for a logical screen size in the player's screen
// mode, and presenting a finished bitmap centred or doubled, after the retrace if wanted.
#pragma once

#include <allegro.h>

// When set, gm_screen_blit hands each finished bitmap to it instead of the display, so a
// test can see every frame a screen presents.
extern void (*gm_present_hook)(BITMAP *bitmap);

void gm_gfx_mode(int w, int h, PALETTE palette);
void gm_gfx_mode_force(int w, int h, PALETTE palette);
void gm_vsync();
void gm_screen_blit(BITMAP *bitmap);

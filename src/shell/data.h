// data.h -- the front end's fixed resources, loaded from the data file gm.dat at start-up
// and kept for the whole run: sounds, menu fonts, pictures, the selection marker, the
// menu palette and the front end's off-screen bitmap.
#pragma once

#include <allegro.h>

#include "gfx/animation.h"
#include "gfx/font.h"

// The selection marker of the menus: its animation, where it stands, and its tick.
struct GM_SPRITE {
    ANIMATION *animation;
    int x;
    int y;
    int frame;
};

constexpr int GM_SOUND_COUNT = 11;

extern SAMPLE *gm_sound[GM_SOUND_COUNT];
extern BITMAP *gm_menu_bg_image;
extern PALETTE screen_palette;
extern BITMAP *gm_logo_image;
extern BITMAP *gm_high_score_image;
extern ANIMATION gm_select_animation;
extern GM_SPRITE gm_select_sprite;
extern ZELFONT gm_menu_font;
extern ZELFONT gm_big_menu_font;
extern ZELFONT gm_big_menu_font_un;
extern ZELFONT gm_big_menu_font_red;
extern ZELFONT gm_big_menu_font_green;
extern ZELFONT gm_big_menu_font_red_un;
extern ZELFONT gm_big_menu_font_green_un;
extern BITMAP *mouse_image;
extern BITMAP *screen_buffer; // the front end's 320 x 240 off-screen bitmap

void gm_load_data();
void gm_free_data();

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

// The front end's sound effects, by slot: 0 the selection moves, 1 an item is activated,
// 2 a value changes (the same sound as 1), 3 a transition begins, 4 a menu is left or a key
// choice cancelled, 5 a key typed in name entry or a key choice, 6 the count-down's 3, 2, 1,
// 7 its "GO!", 8 a game screen pixelates in, 9 it pixelates out, 10 a typed name is confirmed.
extern SAMPLE *gm_sound[GM_SOUND_COUNT];
extern BITMAP *gm_menu_bg_image;          // background of the menus, score tables and credits
extern PALETTE screen_palette;            // the front end's palette, from the menu picture
extern BITMAP *gm_logo_image;             // the game's logo on the main menu
extern BITMAP *gm_high_score_image;       // heading of the high-score screens
extern ANIMATION gm_select_animation;     // frames of the menus' selection marker
extern GM_SPRITE gm_select_sprite;        // the selection marker; it plays gm_select_animation
extern ZELFONT gm_menu_font;              // small menu text and the names in score tables
extern ZELFONT gm_big_menu_font;          // menu items
extern ZELFONT gm_big_menu_font_un;       // menu items, second style
extern ZELFONT gm_big_menu_font_red;      // red texts
extern ZELFONT gm_big_menu_font_green;    // green texts: setting values, entered names
extern ZELFONT gm_big_menu_font_red_un;   // red texts, second style
extern ZELFONT gm_big_menu_font_green_un; // green texts, second style
extern BITMAP *mouse_image;               // mouse pointer, set at every display-mode change
extern BITMAP *screen_buffer;             // the front end's 320 x 240 off-screen bitmap

// Loads the table of objects above from gm.dat; 1 only when every one of them is there and
// reads as what it should be (a picture, a font, the animation, a sound).
int gm_load_data();
void gm_free_data();

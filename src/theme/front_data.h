// front_data.h -- the front end's fixed resources, loaded from the data file gm.dat at start-up
// and kept for the whole run: sounds, menu fonts, pictures, the selection marker, the
// menu palette and the front end's off-screen bitmap.
#pragma once

#include <allegro.h>

#include "bitmap/animation.h"
#include "bitmap/font.h"

// The selection marker of the menus: its animation, where it stands, and its tick.
struct GM_SPRITE {
    ANIMATION *animation;
    int x;
    int y;
    int frame;
};

// The front end's sound effects, by slot of gm_sound.
enum GM_FRONT_SOUND {
    SOUND_MOVE,       // the selection moves
    SOUND_SELECT,     // an item is activated
    SOUND_CHANGE,     // a value changes (the same sound as SOUND_SELECT)
    SOUND_SWOOSH,     // a transition begins
    SOUND_BACK,       // a menu is left or a key choice cancelled
    SOUND_TYPE,       // a key typed in name entry or a key choice
    SOUND_COUNT_DOWN, // the count-down's 3, 2, 1
    SOUND_GO,         // the count-down's "GO!"
    SOUND_FADE_IN,    // a game screen pixelates in
    SOUND_FADE_OUT,   // a game screen pixelates out
    SOUND_ENTER,      // a typed name is confirmed
    GM_SOUND_COUNT
};
// Front-end sounds play at the centre and at this frequency argument.
constexpr int FRONT_PAN = 128;
constexpr int FRONT_FREQUENCY = 22050;

extern SAMPLE *gm_sound[GM_SOUND_COUNT];
constexpr char GM_MENU_MUSIC[] = "gm.dat#menu_music"; // the song of the menus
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
extern BITMAP *screen_buffer;             // the front end's 320 x 240 off-screen bitmap

// Loads the table of objects above from gm.dat; 1 only when every one of them is there and
// reads as what it should be (a picture, a font, the animation, a sound).
int gm_load_data();
// A PCX picture of the data file ("gm.dat#name"), or null when it is missing or its header
// gives a size that is negative or larger than any front-end picture (the library would
// try to make it).
BITMAP *gm_load_front_picture(const char *name, RGB *palette);
void gm_free_data();
// Plays a front-end sound at the centre; a slot outside the table plays nothing.
void gm_play_front_sound(int slot);

// menu.cpp -- the menu engine (stand-in until the menus are written: the main-menu loop
// returns at once).
#include "menu/menu.h"

GM_MENU gm_menu[MENU_COUNT];
int32_t current_menu = 0;

const int forward_slide[SLIDE_FRAMES] = {0,   25,  49,  72,  94,  115, 135, 154,
                                         172, 189, 205, 220, 234, 247, 259, 270,
                                         280, 289, 297, 304, 310, 315, 319};
const int backward_slide[SLIDE_FRAMES] = {320, 295, 271, 248, 226, 205, 185, 166,
                                          148, 131, 115, 100, 86,  73,  61,  50,
                                          40,  31,  23,  16,  10,  5,   1};

void gm_run_slide(const int *, void (*)(int)) {}

void draw_menu(GM_MENU *, BITMAP *, int, int) {}

void draw_menu_screen(BITMAP *bp, int x, int y) { draw_menu(&gm_menu[current_menu], bp, x, y); }

void gm_main_menu() {}

void reset_menus() {}

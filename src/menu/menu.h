// menu.h -- the menu engine: the menu and item records, the table of all menus, drawing a
// menu at an offset, the slides between two screens, the main-menu loop and the way back
// to it after a game.
#pragma once

#include <allegro.h>
#include <cstdint>

constexpr int MENU_ITEMS = 16;  // items a menu can hold
constexpr int MENU_COUNT = 29;  // menus in the table; indexes 5..8 hold none

struct GM_MENU_ITEM {
    int32_t x;           // left edge of the label on the 320 x 240 screen
    int32_t y;           // top of the label
    char label[128];
    char help[44];       // shown at the bottom while the item is selected
    void (*left_proc)();   // null: Left does nothing
    void (*right_proc)();
    void (*select_proc)(); // null: Enter is consumed silently
};

struct GM_MENU {
    GM_MENU_ITEM items[MENU_ITEMS];
    int32_t item_count;
    int32_t selected; // 0..item_count - 1
    int32_t parent;   // the menu Escape returns to; the main menu is its own parent
};

extern GM_MENU gm_menu[MENU_COUNT];
extern int32_t current_menu; // index of the menu on screen

// The two slides between screens: 23 offsets each.
constexpr int SLIDE_FRAMES = 23;
extern const int forward_slide[SLIDE_FRAMES];
extern const int backward_slide[SLIDE_FRAMES];

// Draws one frame of a slide into screen_buffer for each offset, then waits for the
// retrace (when enabled) and presents it.
void gm_run_slide(const int *offsets, void (*draw_frame)(int offset));

void draw_menu(GM_MENU *menu, BITMAP *bp, int x, int y);
void draw_menu_screen(BITMAP *bp, int x, int y); // the menu at current_menu

void gm_main_menu(); // runs the menus until the player picks "Exit"
void reset_menus();  // brings the main menu back after a two-player game

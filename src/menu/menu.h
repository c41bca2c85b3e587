// menu.h -- the menu engine: the menu and item records, the table of all menus, drawing a
// menu at an offset, one frame of keyboard and joystick input, the slides between two
// screens, the main-menu loop and the way back to it after a game.
#pragma once

#include <allegro.h>
#include <cstdint>

constexpr int MENU_ITEMS = 16; // items a menu can hold

// The menus of the table, by index; indexes 5..8 hold none.
enum GM_MENU_INDEX {
    MENU_MAIN,
    MENU_OPTIONS,
    MENU_AUDIO,
    MENU_GAME,
    MENU_GRAPHICS,
    MENU_PLAY = 9,
    MENU_ONE_PLAYER,
    MENU_CLASSIC_START,
    MENU_DESTROYER_START,
    MENU_FRENZY_START,
    MENU_TWO_PLAYERS,
    MENU_NORMAL,
    MENU_NORMAL_TOP_SCORE_START,
    MENU_NORMAL_LAST_OUT_START,
    MENU_NORMAL_DESTROYER_START,
    MENU_BATTLE,
    MENU_BATTLE_TOP_SCORE_START,
    MENU_BATTLE_LAST_OUT_START,
    MENU_BATTLE_DESTROYER_START,
    MENU_CONTROLS,
    MENU_SCORES,
    MENU_DESTROYER_SCORES,
    MENU_FRENZY_SCORES,
    MENU_KEYBOARD,
    MENU_JOYSTICK,
    MENU_ONLINE,
    MENU_HOST,
    MENU_HOST_START,
    MENU_HOST_DESTROYER_START,
    MENU_JOIN,
    MENU_COUNT // menus in the table
};
constexpr int MENU_LABEL_SIZE = 128;
constexpr int MENU_HELP_SIZE = 44;

struct GM_MENU_ITEM {
    int32_t x; // left edge of the label on the 320 x 240 screen
    int32_t y; // top of the label
    char label[MENU_LABEL_SIZE];
    char help[MENU_HELP_SIZE]; // shown at the bottom while the item is selected
    void (*left_proc)();       // null: Left does nothing
    void (*right_proc)();
    void (*select_proc)(); // null: Enter is consumed silently
};

struct GM_MENU {
    GM_MENU_ITEM items[MENU_ITEMS];
    int32_t item_count;
    int32_t selected; // 0..item_count - 1
    int32_t parent;   // the menu Escape returns to; the main menu is its own parent
};

constexpr int MAIN_MENU_EXIT_ITEM = 4; // "Exit", which Escape on the main menu selects

// What the menu tree lends the engine, set once at start by the tree itself
// (gm_register_menu_tree): the engine builds the menus and draws their value panels (the
// key-binding screen's key names among them) through these and knows nothing else of the
// tree. Either may be null: then nothing is built or drawn for it.
struct GM_MENU_TREE {
    void (*build)();                                        // fills gm_menu
    void (*draw_panel)(int menu, BITMAP *bp, int x, int y); // the values beside a menu's items
};

extern GM_MENU_TREE gm_menu_tree;
extern GM_MENU gm_menu[MENU_COUNT];
extern int32_t current_menu; // index of the menu on screen
extern uint8_t menu_quit;    // set by "Exit"; ends the main-menu loop
extern int32_t dlet;         // frames a joystick direction has been held, for its repeat
extern int32_t blet;         // 1 while no joystick button is held

// The two slides between screens: 23 offsets each.
constexpr int SLIDE_FRAMES = 23;
extern const int forward_slide[SLIDE_FRAMES];
extern const int backward_slide[SLIDE_FRAMES];

// Draws one frame of a slide into screen_buffer for each offset, then waits for the
// retrace (when enabled) and presents it.
void gm_run_slide(const int *offsets, void (*draw_frame)(int offset));

// Empties a menu and names the menu Escape returns to.
void initialize_menu(GM_MENU *menu, int parent);
// Appends an item; texts longer than their fields are cut, a full menu takes no more.
void add_menu_item(GM_MENU *menu, const char *label, const char *help, int x, int y,
                   void (*left_proc)(), void (*right_proc)(), void (*select_proc)());

void draw_menu(GM_MENU *menu, BITMAP *bp, int x, int y);
void draw_menu_screen(BITMAP *bp, int x, int y); // the menu at current_menu
// Draws the current menu into screen_buffer and presents it after the retrace wait.
void update_menu_screen();
// One frame of keyboard and joystick input on the current menu; true when an input acted
// (the highlight moved, a value or the menu changed, an item was chosen or Enter consumed).
bool do_menu_controls();

void gm_main_menu(); // runs the menus until the player picks "Exit"
void reset_menus();  // brings the main menu back after a two-player game
// The same with the given menu on screen, its highlight as it was: the online menus come back
// where the player left them.
void return_to_menu(int menu);
void main_menu_quit_proc();

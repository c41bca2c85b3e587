// game.h -- one player's game record: the well with its three hidden rows, the falling
// and next stacks, the step inputs, counters and state; the two records and the gravity
// ticks the drop timers count.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "core/messages.h"

// Cell codes of the well.
constexpr uint8_t CELL_EMPTY = 0; // 1..5 are the gem colours
constexpr uint8_t CELL_SOLID = 6; // pushed in by battle attacks; never part of a run
constexpr uint8_t CELL_WILD = 7;  // matches every gem colour
constexpr uint8_t CELL_BOMB = 8;  // only ever in a falling stack

constexpr int HIDDEN_ROWS = 3; // rows 0..2 of a board lie above the visible well

// Player state.
constexpr int8_t STATE_PLAYING = 0;
constexpr int8_t STATE_OUT = -1;
constexpr int8_t STATE_WON = -2;

// Game modes.
enum {
    MODE_CLASSIC,
    MODE_DESTROYER,
    MODE_FRENZY,
    MODE_NORMAL_TOP_SCORE,
    MODE_NORMAL_LAST_OUT,
    MODE_NORMAL_DESTROYER,
    MODE_BATTLE_TOP_SCORE,
    MODE_BATTLE_LAST_OUT,
    MODE_BATTLE_DESTROYER,
};
constexpr int GM_MODE_COUNT = 9;
constexpr bool mode_is_one_player(int mode) { return mode <= MODE_FRENZY; }
constexpr bool mode_is_battle(int mode) { return mode >= MODE_BATTLE_TOP_SCORE; }
constexpr bool mode_is_destroyer(int mode)
{
    return mode == MODE_DESTROYER || mode == MODE_NORMAL_DESTROYER || mode == MODE_BATTLE_DESTROYER;
}
constexpr bool mode_is_last_out(int mode)
{
    return mode == MODE_NORMAL_LAST_OUT || mode == MODE_BATTLE_LAST_OUT;
}

// Three gems falling together in one column.
struct GM_STACK {
    int32_t x;      // column, 0 = leftmost
    int32_t y;      // row of the top gem, 0 = top hidden row
    uint8_t gem[3]; // cell codes, top to bottom
    uint8_t active; // 1 while in play and drawn
};

// The last combo worth showing over the well (two passes or more, or rows sent), kept by
// the rules and drawn by the playfield until frames_left runs out.
struct GM_COMBO_SHOWN {
    int32_t passes;      // passes of the combo
    int32_t points;      // what it added to the score
    int32_t rows_sent;   // solid rows it pushed into the other well (battle)
    int32_t frames_left; // game steps it stays on screen; 0 when nothing is shown
};
constexpr int32_t COMBO_SHOWN_STEPS = 90;

struct GM_GAME {
    uint8_t *board;      // well_w x (well_h + 3) cells, row by row, row 0 first
    uint8_t *marks;      // 1 where a cell is marked for removal
    BITMAP *well_bitmap; // where the visible rows are drawn: the drawing's (draw_prepare_well)
    MESSAGE_LIST messages;
    uint32_t score; // 0..99999
    uint8_t player; // 0 or 1
    GM_STACK stack;
    GM_STACK shown_stack; // copy taken at the end of every game step; drawing uses it
    GM_STACK next_stack;
    GM_STACK shown_next_stack; // only gem is used
    int32_t input_left;
    int32_t input_left_frames;
    int32_t input_right;
    int32_t input_right_frames;
    int32_t input_drop;
    int32_t input_drop_lock;
    int32_t input_rotate_up;
    int32_t input_rotate_up_lock;
    int32_t input_rotate_down;
    int32_t input_rotate_down_lock;
    int32_t drop_interval; // ms between gravity ticks
    uint8_t runs_found;    // 1 while cells are marked for removal
    uint8_t wild_frame;    // 0..19
    int8_t state;          // STATE_PLAYING, STATE_OUT or STATE_WON
    uint8_t mode;
    int32_t flash_frame;
    int32_t combo_blocks;
    int32_t combo;
    int32_t blocks_cleared;
    int32_t level; // 1..20
    int32_t blocks_left;
    int32_t longest_combo; // most passes of one combo in this game
    GM_COMBO_SHOWN combo_shown;
};

extern GM_GAME gm_game[2];     // player 1 first
extern int32_t drop_amount[2]; // gravity ticks not yet applied
extern int8_t type_chart[5];   // the bag of colours
extern int8_t chart_size;      // colours still in the bag
extern uint8_t gm_game_mode;   // the mode chosen in the menus

constexpr int32_t level_chart[20] = {670, 600, 540, 480, 420, 370, 320, 280, 240, 200,
                                     170, 140, 120, 100, 80,  70,  60,  55,  50,  45};

// The cell at column c, row r of a board well_w wide.
inline uint8_t &core_cell(uint8_t *cells, int well_w, int c, int r)
{
    return cells[r * well_w + c];
}

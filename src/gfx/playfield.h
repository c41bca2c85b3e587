// playfield.h -- drawing a game screen into the theme's canvas: background, wells, stacks,
// previews, counters, clocks and messages. Drawing a player whose well holds marked runs
// draws the well as the rules' flash frame shows it, then calls down into the rules for
// that frame of the clearing.
#pragma once

#include <cstdint>

struct GM_GAME;
struct GM_THEME;
struct MESSAGE_LIST;

// The player's well_bitmap: a sub-bitmap of the canvas at the player's well, as large as
// the visible well; 1, or 0 when it cannot be made. draw_release_well destroys it, and is
// harmless on a record without one.
int draw_prepare_well(GM_GAME *game, GM_THEME *theme);
void draw_release_well(GM_GAME *game);
// Takes off the theme's background what the mode has no use for, once at a game's start:
// in a one-player game the second well, its preview box and the player labels; the best
// time but in Destroyer; the high score but in Classic and Frenzy.
void draw_prepare_background(GM_THEME *theme, int mode);
void draw_bg();
void draw_board_bg(GM_GAME *game);
void draw_board(GM_GAME *game);
void draw_board_runs(GM_GAME *game);
void draw_stack(GM_GAME *game);
void draw_preview(GM_GAME *game);
void draw_preview_current(GM_GAME *game);
void draw_score(GM_GAME *game);
void draw_block_counter(GM_GAME *game);
void draw_level(GM_GAME *game);
void draw_clock(GM_GAME *game, const int32_t *clock);
void draw_high_score(uint32_t value);
void draw_clock_pos(int minutes, int seconds, int x, int y);
// The head of a player's message queue in the player's message window, cut to the window.
void draw_messages(MESSAGE_LIST *list, GM_GAME *game, GM_THEME *theme);
void draw_game(GM_GAME *game, GM_THEME *theme, const int32_t *clock);
void draw_game_paused(GM_GAME *game, GM_THEME *theme, const int32_t *clock);

// playfield.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "gfx/playfield.h"

void draw_bg() { }
void draw_board_bg(GM_GAME *game) { }
void draw_board(GM_GAME *game) { }
void draw_board_runs(GM_GAME *game) { }
void draw_stack(GM_GAME *game) { }
void draw_preview(GM_GAME *game) { }
void draw_preview_current(GM_GAME *game) { }
void draw_score(GM_GAME *game) { }
void draw_block_counter(GM_GAME *game) { }
void draw_level(GM_GAME *game) { }
void draw_clock(GM_GAME *game, std::atomic<int32_t> *clock) { }
void draw_high_score(uint32_t value) { }
void draw_clock_pos(int minutes, int seconds, int x, int y) { }
void draw_game(GM_GAME *game, GM_THEME *theme, std::atomic<int32_t> *clock) { }
void draw_game_paused(GM_GAME *game, GM_THEME *theme, std::atomic<int32_t> *clock) { }

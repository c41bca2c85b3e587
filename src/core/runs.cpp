// runs.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "core/runs.h"

void core_find_runs(GM_GAME *game, GM_THEME *theme) { }
int core_find_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row) { return {}; }
int core_find_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row) { return {}; }
int core_find_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row) { return {}; }
int core_find_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row) { return {}; }
void core_mark_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length) { }
void core_mark_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row, int length) { }
void core_mark_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length) { }
void core_mark_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length) { }
void core_mark_runs_bomb(GM_GAME *game, GM_THEME *theme, int column, int row) { }
int core_delete_runs(GM_GAME *game, GM_THEME *theme) { return {}; }
void core_delete_block(GM_GAME *game, GM_THEME *theme, int column, int row, int width) { }
void core_handle_runs_normal(GM_GAME *game, GM_THEME *theme) { }
void core_handle_wild_card(GM_GAME *game) { }

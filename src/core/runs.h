// runs.h -- finding runs of three or more in four directions (wild cards match any colour,
// solid blocks end every run), the bomb, removing marked cells, and one frame of clearing
// and scoring under the normal rules.
#pragma once

struct GM_GAME;
struct GM_THEME;

void core_find_runs(GM_GAME *game, GM_THEME *theme);
int core_find_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row);
int core_find_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row);
int core_find_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row);
int core_find_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row);
void core_mark_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length);
void core_mark_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row, int length);
void core_mark_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length);
void core_mark_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length);
void core_mark_runs_bomb(GM_GAME *game, GM_THEME *theme, int column, int row);
int core_delete_runs(GM_GAME *game, GM_THEME *theme);
void core_delete_block(GM_GAME *game, GM_THEME *theme, int column, int row, int width);
void core_handle_runs_normal(GM_GAME *game, GM_THEME *theme);
void core_handle_wild_card(GM_GAME *game);

// Shared by the normal and the battle clearing handlers.
// One drawn frame of a clearing pass: the flash, and after eighteen frames the removal,
// the block counters, the level and a new search. True when the combo has just ended.
bool core_run_pass_frame(GM_GAME *game, GM_THEME *theme);
// Adds points to the score, which stops at 99999.
void core_add_score(GM_GAME *game, long points);
// Queues the "NX combo" text of a combo of two passes or more.
void core_queue_combo_message(GM_GAME *game);
// Lets the waiting stack in and installs the player's drop timer with its interval.
void core_restart_stack(GM_GAME *game);

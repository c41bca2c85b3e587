// step.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "core/step.h"

std::atomic<int32_t> gm_clock[2]{};
void core_game_step_normal(GM_GAME *game, GM_THEME *theme) { }
void core_game_step_battle(GM_GAME *game, GM_GAME *opponent, GM_THEME *theme) { }
void core_update_level(GM_GAME *game, GM_THEME *theme) { }
void core_handle_game_over(GM_GAME *game, GM_THEME *theme) { }
void core_handle_win(GM_GAME *game) { }
void erase_board(GM_GAME *game) { }
void clock_normal() { }
void clock_count_down() { }
void reset_clock(int minutes, int seconds) { }
void install_normal_clock() { }
void install_count_down_clock() { }
void remove_normal_clock() { }
void remove_count_down_clock() { }
int time_left() { return {}; }
bool core_game_ended(int mode, const GM_GAME *p1, const GM_GAME *p2) { return {}; }

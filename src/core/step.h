// step.h -- one step of a player's game, levels, top-out, time-up and the Destroyer win,
// emptying a finished well, and the game clock shared by both players.
#pragma once

#include <atomic>
#include <cstdint>

struct GM_GAME;
struct GM_FIELD;

extern std::atomic<int32_t> gm_clock[2]; // minutes, seconds; raised by the timer thread

void core_game_step_normal(GM_GAME *game, GM_FIELD *field);
void core_game_step_battle(GM_GAME *game, GM_GAME *opponent, GM_FIELD *field);
void core_update_level(GM_GAME *game, GM_FIELD *field);
void core_handle_game_over(GM_GAME *game, GM_FIELD *field);
void core_handle_win(GM_GAME *game);
void erase_board(GM_GAME *game);

void clock_normal();
void clock_count_down();
void reset_clock(int minutes, int seconds);
void install_normal_clock();
void install_count_down_clock();
void remove_normal_clock();
void remove_count_down_clock();
int time_left();

// Whether the game of the given mode is over, by the players' states (player 2 is read
// only in two-player modes): Classic and Frenzy when player 1 is out (topped out or time
// up), Destroyer when out or won; Top Score when both are out, Last Out when either is,
// two-player Destroyer when both are out or either has won. The play loop's one end test.
bool core_game_ended(int mode, const GM_GAME *p1, const GM_GAME *p2);

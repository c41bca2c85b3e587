// game_modes.h -- the one loop that plays any row of the mode table: start, opening,
// count-down, play until the game ends or is quit, end screen, closing.
#pragma once

#include <cstdint>

#include "modes/mode_table.h"

extern uint8_t gm_demo;    // 1 while the demo plays: the computer at both sides, "Demo" shown
extern uint8_t beat_score; // 1 once the hint "You got the high score" was given this game

// Where a game's seed comes from: null for the time of day (the program); a test gives its
// own.
extern uint32_t (*gm_game_seed)();

// Start: the players' records, the Destroyer target, the flying blocks, the clock (the
// chosen time limit when it counts down), game_quit and the high-score hint. 1, or 0 when a
// record could not get its well (nothing is then left allocated).
int gm_start_mode(int mode);
// Opening: the paused screen, then the mode's transition with its sound, or a fade.
void gm_open_mode(int mode);
// Plays a whole game of the mode: start, opening, count-down, the loop, the end screen,
// the closing and the release. 1, or 0 when the game could not start.
int gm_play_mode(int mode);
// Once a game, when player 1's score reaches the best of the mode's table: the hint "You got
// the high score". The play loop gives it before each frame.
void gm_give_high_score_hint(int mode);

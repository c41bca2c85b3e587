// one_player.h -- the three one-player games, Classic, Destroyer and Frenzy, each a family
// of four operations (start, opening, play, release), and the high-score hint.
#pragma once

#include <cstdint>

extern uint8_t beat_score; // 1 once the hint "You got the high score" was given this game

// The start operations return 1, or 0 when a record could not get its well (nothing is
// then left allocated). The play operations run the whole game and return 1, or 0 when it
// could not start; they call the other three.
int initialize_1p_classic();
void refresh_1p_classic();
int play_1p_classic();
void exit_1p_classic();

int initialize_1p_destroyer();
void refresh_1p_destroyer();
int play_1p_destroyer();
void exit_1p_destroyer();

int initialize_1p_frenzy();
void refresh_1p_frenzy();
int play_1p_frenzy();
void exit_1p_frenzy();

// one_player.h -- the three one-player games, Classic, Destroyer and Frenzy, each a family
// of four operations (start, opening, play, release) into the one play loop (game_modes.h).
#pragma once

// The start operations return 1, or 0 when a record could not get its well (nothing is
// then left allocated). The play operations run the whole game and return 1, or 0 when it
// could not start.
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

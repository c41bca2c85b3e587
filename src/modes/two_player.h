// two_player.h -- the six two-player games, Normal or Battle, each as Top Score, Last Out
// or Destroyer; every one a family of four operations (start, opening, play, release) into
// the one play loop (game_modes.h).
#pragma once

// The start operations return 1, or 0 when a record could not get its well (nothing is
// then left allocated). The play operations run the whole game and return 1, or 0 when it
// could not start.
int initialize_2pn_top_score();
void refresh_2pn_top_score();
int play_2pn_top_score();
void exit_2pn_top_score();

int initialize_2pn_last_out();
void refresh_2pn_last_out();
int play_2pn_last_out();
void exit_2pn_last_out();

int initialize_2pn_destroyer();
void refresh_2pn_destroyer();
int play_2pn_destroyer();
void exit_2pn_destroyer();

int initialize_2pb_top_score();
void refresh_2pb_top_score();
int play_2pb_top_score();
void exit_2pb_top_score();

int initialize_2pb_last_out();
void refresh_2pb_last_out();
int play_2pb_last_out();
void exit_2pb_last_out();

int initialize_2pb_destroyer();
void refresh_2pb_destroyer();
int play_2pb_destroyer();
void exit_2pb_destroyer();

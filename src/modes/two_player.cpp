// two_player.cpp -- the six two-player games by their operations: thin entries into the
// one play loop, which plays their rows of the mode table.
#include "modes/two_player.h"

#include "modes/frame.h"
#include "modes/game_modes.h"

int initialize_2pn_top_score() { return gm_start_mode(MODE_NORMAL_TOP_SCORE); }
void refresh_2pn_top_score() { gm_open_mode(MODE_NORMAL_TOP_SCORE); }
int play_2pn_top_score() { return gm_play_mode(MODE_NORMAL_TOP_SCORE); }
void exit_2pn_top_score() { gm_release_players(MODE_NORMAL_TOP_SCORE); }

int initialize_2pn_last_out() { return gm_start_mode(MODE_NORMAL_LAST_OUT); }
void refresh_2pn_last_out() { gm_open_mode(MODE_NORMAL_LAST_OUT); }
int play_2pn_last_out() { return gm_play_mode(MODE_NORMAL_LAST_OUT); }
void exit_2pn_last_out() { gm_release_players(MODE_NORMAL_LAST_OUT); }

int initialize_2pn_destroyer() { return gm_start_mode(MODE_NORMAL_DESTROYER); }
void refresh_2pn_destroyer() { gm_open_mode(MODE_NORMAL_DESTROYER); }
int play_2pn_destroyer() { return gm_play_mode(MODE_NORMAL_DESTROYER); }
void exit_2pn_destroyer() { gm_release_players(MODE_NORMAL_DESTROYER); }

int initialize_2pb_top_score() { return gm_start_mode(MODE_BATTLE_TOP_SCORE); }
void refresh_2pb_top_score() { gm_open_mode(MODE_BATTLE_TOP_SCORE); }
int play_2pb_top_score() { return gm_play_mode(MODE_BATTLE_TOP_SCORE); }
void exit_2pb_top_score() { gm_release_players(MODE_BATTLE_TOP_SCORE); }

int initialize_2pb_last_out() { return gm_start_mode(MODE_BATTLE_LAST_OUT); }
void refresh_2pb_last_out() { gm_open_mode(MODE_BATTLE_LAST_OUT); }
int play_2pb_last_out() { return gm_play_mode(MODE_BATTLE_LAST_OUT); }
void exit_2pb_last_out() { gm_release_players(MODE_BATTLE_LAST_OUT); }

int initialize_2pb_destroyer() { return gm_start_mode(MODE_BATTLE_DESTROYER); }
void refresh_2pb_destroyer() { gm_open_mode(MODE_BATTLE_DESTROYER); }
int play_2pb_destroyer() { return gm_play_mode(MODE_BATTLE_DESTROYER); }
void exit_2pb_destroyer() { gm_release_players(MODE_BATTLE_DESTROYER); }

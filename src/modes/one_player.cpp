// one_player.cpp -- Classic, Destroyer and Frenzy by their operations: thin entries into
// the one play loop, which plays their rows of the mode table.
#include "modes/one_player.h"

#include "modes/frame.h"
#include "modes/game_modes.h"

int initialize_1p_classic() { return gm_start_mode(MODE_CLASSIC); }
void refresh_1p_classic() { gm_open_mode(MODE_CLASSIC); }
int play_1p_classic() { return gm_play_mode(MODE_CLASSIC); }
void exit_1p_classic() { gm_release_players(MODE_CLASSIC); }

int initialize_1p_destroyer() { return gm_start_mode(MODE_DESTROYER); }
void refresh_1p_destroyer() { gm_open_mode(MODE_DESTROYER); }
int play_1p_destroyer() { return gm_play_mode(MODE_DESTROYER); }
void exit_1p_destroyer() { gm_release_players(MODE_DESTROYER); }

int initialize_1p_frenzy() { return gm_start_mode(MODE_FRENZY); }
void refresh_1p_frenzy() { gm_open_mode(MODE_FRENZY); }
int play_1p_frenzy() { return gm_play_mode(MODE_FRENZY); }
void exit_1p_frenzy() { gm_release_players(MODE_FRENZY); }

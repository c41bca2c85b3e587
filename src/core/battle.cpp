// battle.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "core/battle.h"

void core_handle_runs_battle(GM_GAME *game, GM_GAME *opponent, GM_THEME *theme) { }
void level_1_attack(GM_GAME *target) { }
void level_2_attack(GM_GAME *target) { }
void level_3_attack(GM_GAME *target) { }
void core_insert_solid_row(GM_GAME *target) { }

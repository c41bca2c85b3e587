// battle.h -- the battle rules: their own combo score, and big combos pushing rows of
// solid blocks into the bottom of the other player's well.
#pragma once

struct GM_GAME;
struct GM_FIELD;

// Solid rows a combo of this many blocks pushes into the opponent's well: 0 to 3.
int core_attack_rows(int combo_blocks);
void core_handle_runs_battle(GM_GAME *game, GM_GAME *opponent, GM_FIELD *field);
void level_1_attack(GM_GAME *target);
void level_2_attack(GM_GAME *target);
void level_3_attack(GM_GAME *target);
void core_insert_solid_row(GM_GAME *target);

// step.h -- one step of a player's game, one frame of clearing under the rules of its mode,
// and the end of a game.
#pragma once

struct GM_GAME;
struct GM_FIELD;

void core_game_step_normal(GM_GAME *game, GM_FIELD *field);
void core_game_step_battle(GM_GAME *game, GM_GAME *opponent, GM_FIELD *field);
// One drawn frame of clearing for a player whose runs_found is set, under the rules of
// the player's mode (the battle handler attacks the other player). The drawing calls it
// once per frame it draws of that player, after drawing the well.
void core_handle_runs(GM_GAME *game, GM_FIELD *field);

// Whether the game of the given mode is over, by the players' states (player 2 is read
// only in two-player modes): Classic and Frenzy when player 1 is out (topped out or time
// up), Destroyer when out or won; Top Score when both are out, Last Out when either is,
// two-player Destroyer when both are out or either has won. The play loop's one end test.
bool core_game_ended(int mode, const GM_GAME *p1, const GM_GAME *p2);

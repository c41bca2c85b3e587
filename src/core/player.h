// player.h -- preparing and releasing a player's record for one game.
#pragma once

struct GM_GAME;
struct GM_FIELD;

// Prepares one player's record for a new game in the well of the field; 1, or 0 when
// memory for the well is not to be had. The well's bitmap is the drawing's to prepare.
int initialize_game(GM_GAME *game, GM_FIELD *field, int player, int mode, int level);
// Releases what initialize_game obtained (not the well's bitmap).
void destroy_game(GM_GAME *game);

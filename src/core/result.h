// result.h -- what a finished one-player game earns: its result as the score tables rank
// it, and the place its new entry takes.
#pragma once

#include "store/scores.h"

struct GM_GAME;

// The result of a finished game as the tables rank it: its mode, score and the game clock.
GM_RESULT core_game_result(const GM_GAME *game);
// The place the game's new entry takes, 0..9, or SCORE_NO_PLACE: its place in its table,
// except that a Destroyer game that was quit or lost enters no table whatever its time.
int core_entry_place(const GM_GAME *game, GM_SCORES *sp, bool quit);

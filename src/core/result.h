// result.h -- how a finished game came out: a one-player game's result as the score tables
// rank it and the place its new entry takes; a two-player game's winner.
#pragma once

#include "store/scores.h"

struct GM_GAME;

// The result of a finished game as the tables rank it: its mode, score and the game clock.
GM_RESULT core_game_result(const GM_GAME *game);
// The place the game's new entry takes, 0..9, or SCORE_NO_PLACE: its place in its table,
// except that a Destroyer game that was quit or lost enters no table whatever its time.
int core_entry_place(const GM_GAME *game, GM_SCORES *sp, bool quit);

constexpr int WINNER_TIE = -1;  // equal Top Score scores
constexpr int WINNER_NONE = -2; // nobody won: a Destroyer game both topped out of
// The winner of a finished two-player game of the mode, 0 or 1, by the same states that
// ended it: Last Out the player who is not out, Destroyer the one who reached the target
// (player 1 when both did in one frame, being stepped first), Top Score the higher score,
// compared unsigned.
int core_winner(int mode, const GM_GAME *p1, const GM_GAME *p2);

// results.h -- the end of a game: the result messages of every mode and the last picture
// held on screen until the players press a key.
#pragma once

#include <cstdint>

// Queues the result messages of the game in gm_game by player 1's mode; `place` is the
// place player 1's game earns in its score table (0 the best, 9 the last, 10 none).
void queue_result_messages(int place);
struct GM_RESULT_CARD;
// The result cards of the game in gm_game, one per player (a one-player game fills only
// the first): how it ended (the winner, "Time up!", "Cleared!" and the time), the score,
// the blocks, the longest combo, and a new record or place; `place` as above.
void gm_result_cards(int place, GM_RESULT_CARD cards[2]);
// Tells the players how the game went and waits for Escape, space, Enter or joystick
// button 0; returns at once after a quit, or when such a key is already down.
void game_over();
// The same for a game whose place is already known (a replay's), each frame first asking
// `done` (null: the keys above) whether to stop, given the frames drawn so far; returns how
// many frames the end screen drew, 0 after a quit.
uint32_t gm_game_over(int place, bool (*done)(uint32_t frames));

// results.h -- the end of a game: the result messages of every mode and the last picture
// held on screen until the players press a key.
#pragma once

// Queues the result messages of the game in gm_game by player 1's mode; `place` is the
// place player 1's game earns in its score table (0 the best, 9 the last, 10 none).
void queue_result_messages(int place);
// Tells the players how the game went and waits for Escape, space, Enter or joystick
// button 0; returns at once after a quit, or when such a key is already down.
void game_over();

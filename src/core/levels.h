// levels.h -- levels, the top-out, the time-up and the Destroyer win, and emptying a
// finished well.
#pragma once

struct GM_GAME;
struct GM_FIELD;

void core_update_level(GM_GAME *game, GM_FIELD *field);
void core_handle_game_over(GM_GAME *game, GM_FIELD *field);
void core_handle_win(GM_GAME *game);
void erase_board(GM_GAME *game);

// stack.h -- the falling stack: drawing new stacks from the bag of colours, sideways
// moves, cycling, gravity ticks and landing.
#pragma once

#include <allegro.h>

#include "core/timers.h"

struct GM_GAME;
struct GM_FIELD;

void core_reset_chart();
void core_remove_from_chart(int type);
void core_generate_stack(GM_GAME *game, GM_FIELD *field);
void core_copy_stack(GM_GAME *game);
void core_move_left(GM_GAME *game, GM_FIELD *field);
void core_move_right(GM_GAME *game, GM_FIELD *field);
void core_rotate_up(GM_GAME *game);
void core_rotate_down(GM_GAME *game);
void core_movement(GM_GAME *game, GM_FIELD *field);
void core_drop_stack(GM_GAME *game, GM_FIELD *field);
// Drop-timer callbacks of player 1 and player 2; they run on the library's timer thread.
void core_drop_stack0();
void core_drop_stack1();
// The drop-timer callback of a player.
CORE_TIMER_PROC core_drop_timer(int player);

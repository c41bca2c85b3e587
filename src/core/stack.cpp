// stack.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "core/stack.h"

void core_reset_chart() { }
void core_remove_from_chart(int type) { }
void core_generate_stack(GM_GAME *game, GM_THEME *theme) { }
void core_copy_stack(GM_GAME *game) { }
void core_move_left(GM_GAME *game, GM_THEME *theme) { }
void core_move_right(GM_GAME *game, GM_THEME *theme) { }
void core_rotate_up(GM_GAME *game) { }
void core_rotate_down(GM_GAME *game) { }
void core_movement(GM_GAME *game, GM_THEME *theme) { }
void core_drop_stack(GM_GAME *game, GM_THEME *theme) { }
void core_drop_stack0() { }
void core_drop_stack1() { }
CORE_TIMER_PROC core_drop_timer(int player) { return {}; }
void core_play_sound(const GM_GAME *game, SAMPLE *sample) { }

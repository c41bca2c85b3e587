// stack.cpp -- the falling stack: the bag of colours and the draws that make a stack,
// sideways moves, cycling, gravity ticks and landing.
#include "core/stack.h"

#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/runs.h"
#include "store/config.h"

void core_reset_chart()
{
    for (int i = 0; i < 5; i++)
        type_chart[i] = static_cast<int8_t>(i + 1);
    chart_size = 5;
}

void core_remove_from_chart(int type)
{
    int found = 0;
    while (found < 5 && type_chart[found] != type)
        found++;
    if (found == 5)
        return;
    chart_size--;
    for (int i = found; i < 4; i++)
        type_chart[i] = type_chart[i + 1];
}

namespace {
void fill_stack(GM_STACK *stack, int code)
{
    for (uint8_t &gem : stack->gem)
        gem = static_cast<uint8_t>(code);
}

// One gem of an ordinary stack. The wild-card draw is made even when wild cards are off,
// so switching them off changes no other draw of the game.
uint8_t draw_gem()
{
    if (zel_random() % 80 == 0 && gm_options.wild_card)
        return CELL_WILD;
    const int size = chart_size > 0 ? chart_size : 1;
    const int colour = type_chart[zel_random() % size];
    if (zel_random() % 75 != 0)
        core_remove_from_chart(colour);
    return static_cast<uint8_t>(colour);
}
} // namespace

void core_generate_stack(GM_GAME *game, GM_FIELD *field)
{
    GM_STACK *next = &game->next_stack;
    core_reset_chart();
    next->x = field->well_w / 2;
    next->y = 0;

    if (zel_random() % 60 == 0) {
        int code;
        if (gm_options.wild_card && zel_random() % 80 == 0)
            code = CELL_WILD;
        else
            code = static_cast<int>(zel_random() % 5) + 1;
        fill_stack(next, code);
        return;
    }
    if (zel_random() % 60 == 0 && gm_options.bomb) {
        queue_message(&game->messages, MESSAGE_SCROLL, "            Here comes a BOMB!");
        fill_stack(next, CELL_BOMB);
        return;
    }
    for (uint8_t &gem : next->gem)
        gem = draw_gem();
}

void core_copy_stack(GM_GAME *game)
{
    game->stack.x = game->next_stack.x;
    game->stack.y = game->next_stack.y;
    for (int i = 0; i < 3; i++)
        game->stack.gem[i] = game->next_stack.gem[i];
}

namespace {
// By the column invariant, a neighbour column that is free beside the middle and bottom
// gems is free beside the top gem too.
bool column_free_beside(const GM_GAME *game, const GM_FIELD *field, int column)
{
    if (column < 0 || column >= field->well_w)
        return false;
    const int y = game->stack.y;
    for (int r = y + 1; r <= y + 2; r++)
        if (r >= 0 && r < field->well_h + HIDDEN_ROWS &&
            core_cell(game->board, field->well_w, column, r))
            return false;
    return true;
}

void move_sideways(GM_GAME *game, GM_FIELD *field, int dx)
{
    if (!column_free_beside(game, field, game->stack.x + dx)) {
        core_play_sound(game, field->blocked_sound);
        return;
    }
    core_play_sound(game, field->move_sound);
    game->stack.x += dx;
}

void fill_column_random(GM_GAME *game, GM_FIELD *field)
{
    for (int i = 0; i < 3; i++)
        core_cell(game->board, field->well_w, game->stack.x, game->stack.y + i) =
            static_cast<uint8_t>(zel_random() % 5 + 1);
}
} // namespace

void core_move_left(GM_GAME *game, GM_FIELD *field) { move_sideways(game, field, -1); }

void core_move_right(GM_GAME *game, GM_FIELD *field) { move_sideways(game, field, +1); }

void core_rotate_up(GM_GAME *game)
{
    uint8_t *g = game->stack.gem;
    const uint8_t top = g[0];
    g[0] = g[1];
    g[1] = g[2];
    g[2] = top;
}

void core_rotate_down(GM_GAME *game)
{
    uint8_t *g = game->stack.gem;
    const uint8_t bottom = g[2];
    g[2] = g[1];
    g[1] = g[0];
    g[0] = bottom;
}

CORE_TIMER_PROC core_drop_timer(int player)
{
    return player == 1 ? core_drop_stack1 : core_drop_stack0;
}

void core_movement(GM_GAME *game, GM_FIELD *field)
{
    const int ticks = drop_amount[game->player & 1];
    drop_amount[game->player & 1] = 0;
    for (int i = 0; i < ticks; i++)
        core_drop_stack(game, field);

    if (game->input_drop) {
        // The next gravity tick comes a full period after a manual drop.
        core_remove_int(core_drop_timer(game->player));
        core_drop_stack(game, field);
        core_install_int(core_drop_timer(game->player), game->drop_interval);
    }
    if (game->input_left && game->stack.x > 0)
        core_move_left(game, field);
    if (game->input_right && game->stack.x < field->well_w - 1)
        core_move_right(game, field);
    if (game->input_rotate_up) {
        core_play_sound(game, field->rotate_up_sound);
        core_rotate_up(game);
    }
    if (game->input_rotate_down) {
        core_play_sound(game, field->rotate_down_sound);
        core_rotate_down(game);
    }
}

void core_drop_stack(GM_GAME *game, GM_FIELD *field)
{
    GM_STACK *stack = &game->stack;
    const int w = field->well_w;
    // The stack never moves into a filled cell, even before it has been shown: a stack
    // that overlapped the well would overwrite a block when it lands.
    if (stack->y < field->well_h &&
        core_cell(game->board, w, stack->x, stack->y + 3) == CELL_EMPTY) {
        core_play_sound(game, field->drop_sound);
        stack->y++;
        return;
    }

    core_play_sound(game, field->land_sound);
    if (stack->gem[2] == CELL_BOMB && stack->y < field->well_h) {
        core_mark_runs_bomb(game, field, stack->x, stack->y + 2);
    } else if (stack->gem[2] == CELL_BOMB) {
        queue_message(&game->messages, MESSAGE_SCROLL, "            You really hit bottom.");
        fill_column_random(game, field);
    } else {
        for (int i = 0; i < 3; i++)
            core_cell(game->board, w, stack->x, stack->y + i) = stack->gem[i];
    }

    core_find_runs(game, field);
    game->input_drop_lock = 1;
    drop_amount[game->player & 1] = 0;
    core_copy_stack(game);
    core_generate_stack(game, field);
}

namespace {
// Ticks that arrive while runs are cleared or after the game has ended are lost.
void count_tick(int player)
{
    const GM_GAME &game = gm_game[player];
    if (game.state != STATE_OUT && game.state != STATE_WON && game.runs_found == 0)
        drop_amount[player]++;
}
} // namespace

void core_drop_stack0() { count_tick(0); }

void core_drop_stack1() { count_tick(1); }

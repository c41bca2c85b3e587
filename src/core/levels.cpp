// levels.cpp -- levels, the top-out, the time-up and the Destroyer win, and emptying a
// finished well.
#include "core/levels.h"

#include <cstring>

#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/runs.h"

namespace {
GM_GAME *other_player(const GM_GAME *game) { return &gm_game[1 - (game->player & 1)]; }

bool hidden_rows_filled(const GM_GAME *game, const GM_FIELD *field)
{
    for (int i = 0; i < field->well_w * HIDDEN_ROWS; i++)
        if (game->board[i] != CELL_EMPTY)
            return true;
    return false;
}
} // namespace

// At most one level per pass: a pass past two thresholds gains the second at the next.
void core_update_level(GM_GAME *game, GM_FIELD *field)
{
    if (game->blocks_cleared < 45 * game->level)
        return;
    core_play_sound(game, field->level_up_sound);
    queue_message(&game->messages, MESSAGE_BLINK, "  Level Up  ");
    game->level++;
    if (game->level > 19)
        game->level = 20;
    game->drop_interval = level_chart[game->level - 1];
}

// Only what is left in the hidden rows after a combo counts, since this runs only while
// no runs are marked.
void core_handle_game_over(GM_GAME *game, GM_FIELD *field)
{
    if (hidden_rows_filled(game, field) && !game->runs_found) {
        game->state = STATE_OUT;
        erase_board(game);
        GM_GAME *other = other_player(game);
        if (mode_is_last_out(game->mode) && other->state != STATE_OUT)
            erase_board(other);
        queue_message(&game->messages, MESSAGE_SCROLL, "            You topped out!");
    }
    // A top-out in the step the clock runs out is followed by the time-up as well.
    if (game->mode == MODE_FRENZY && !time_left()) {
        game->state = STATE_OUT;
        erase_board(game);
        game->stack.active = 0;
        game->shown_stack.active = 0;
        queue_message(&gm_game[0].messages, MESSAGE_SCROLL, "            Time's Up!");
    }
}

void core_handle_win(GM_GAME *game)
{
    if (!mode_is_destroyer(game->mode) || game->blocks_left > 0)
        return;
    game->state = STATE_WON;
    erase_board(game);
    GM_GAME *other = other_player(game);
    if (game->mode != MODE_DESTROYER && other->state != STATE_OUT)
        erase_board(other);
}

// Rows are emptied from the top, so each block of the well is removed exactly once.
void erase_board(GM_GAME *game)
{
    GM_FIELD *field = &gm_field;
    const int w = field->well_w;
    const int rows = field->well_h + HIDDEN_ROWS;
    if (!game->board || !game->marks)
        return;
    GM_STACK *stack = &game->stack;
    for (int i = 0; i < 3; i++) {
        const int r = stack->y + i;
        if (stack->x >= 0 && stack->x < w && r >= 0 && r < rows)
            core_cell(game->board, w, stack->x, r) = stack->gem[i];
    }
    stack->active = 0;
    game->shown_stack.active = 0;
    core_play_sound(game, field->clear_sound);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < w; c++)
            if (core_cell(game->board, w, c, r) != CELL_EMPTY)
                core_delete_block(game, field, c, r, w);
    // Marks of a combo that was flashing would otherwise remove cells of an empty well.
    std::memset(game->marks, 0, static_cast<size_t>(w) * rows);
}

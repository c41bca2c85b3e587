// step.cpp -- one step of a player's game, levels, top-out, time-up and the Destroyer win,
// emptying a finished well, the game clock shared by both players, and the end of a game.
#include "core/step.h"

#include <cstring>

#include "core/game.h"
#include "core/runs.h"
#include "core/stack.h"
#include "core/timers.h"
#include "core/messages.h"
#include "core/field.h"

std::atomic<int32_t> gm_clock[2]{};

namespace {
GM_GAME *other_player(const GM_GAME *game) { return &gm_game[1 - (game->player & 1)]; }

void copy_stack_for_drawing(GM_STACK *to, const GM_STACK *from)
{
    to->x = from->x;
    to->y = from->y;
    std::memcpy(to->gem, from->gem, 3);
    to->active = from->active;
}

bool hidden_rows_filled(const GM_GAME *game, const GM_FIELD *field)
{
    for (int i = 0; i < field->well_w * HIDDEN_ROWS; i++)
        if (game->board[i] != CELL_EMPTY)
            return true;
    return false;
}
} // namespace

void core_game_step_normal(GM_GAME *game, GM_FIELD *field)
{
    handle_message_list(&game->messages);
    if (game->state == STATE_PLAYING && !game->runs_found) {
        core_movement(game, field);
        core_handle_game_over(game, field);
    }
    core_find_runs(game, field);
    if (!game->runs_found) {
        game->combo = 0;
        game->combo_blocks = 0;
    } else if (game->flash_frame == 0) {
        game->stack.active = 0; // the waiting stack is hidden while a pass runs
    }
    core_handle_wild_card(game);
    copy_stack_for_drawing(&game->shown_stack, &game->stack);
    std::memcpy(game->shown_next_stack.gem, game->next_stack.gem, 3);
}

// The battle rules act through the clearing handler; the step itself is the same.
void core_game_step_battle(GM_GAME *game, GM_GAME *, GM_FIELD *field)
{
    core_game_step_normal(game, field);
}

// At most one level per pass: a pass past two thresholds gains the second at the next.
void core_update_level(GM_GAME *game, GM_FIELD *field)
{
    if (game->blocks_cleared < 45 * game->level)
        return;
    core_play_sound(game, field->level_up_sound);
    queue_message(&game->messages, 1, "  Level Up  ");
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
        queue_message(&game->messages, 2, "            You topped out!");
    }
    // A top-out in the step the clock runs out is followed by the time-up as well.
    if (game->mode == MODE_FRENZY && !time_left()) {
        game->state = STATE_OUT;
        erase_board(game);
        game->stack.active = 0;
        game->shown_stack.active = 0;
        queue_message(&gm_game[0].messages, 2, "            Time's Up!");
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

void clock_normal()
{
    int32_t seconds = gm_clock[1] + 1;
    if (seconds > 59) {
        if (gm_clock[0] < 99) {
            seconds = 0;
            gm_clock[0]++;
        } else {
            seconds = 59;
        }
    }
    gm_clock[1] = seconds;
}

void clock_count_down()
{
    int32_t seconds = gm_clock[1] - 1;
    if (seconds < 0) {
        seconds = 59;
        if (--gm_clock[0] < 0) {
            gm_clock[0] = 0;
            seconds = 0;
        }
    }
    gm_clock[1] = seconds;
}

void reset_clock(int minutes, int seconds)
{
    gm_clock[0] = minutes;
    gm_clock[1] = seconds;
}

void install_normal_clock() { core_install_int(clock_normal, 1000); }

void install_count_down_clock() { core_install_int(clock_count_down, 1000); }

void remove_normal_clock() { core_remove_int(clock_normal); }

void remove_count_down_clock() { core_remove_int(clock_count_down); }

int time_left() { return gm_clock[0] + gm_clock[1]; }

bool core_game_ended(int mode, const GM_GAME *p1, const GM_GAME *p2)
{
    const bool out1 = p1->state == STATE_OUT, won1 = p1->state == STATE_WON;
    if (mode_is_one_player(mode))
        return out1 || (mode == MODE_DESTROYER && won1);
    const bool out2 = p2->state == STATE_OUT, won2 = p2->state == STATE_WON;
    if (mode_is_last_out(mode))
        return out1 || out2;
    if (mode_is_destroyer(mode))
        return (out1 && out2) || won1 || won2;
    return out1 && out2; // Top Score
}

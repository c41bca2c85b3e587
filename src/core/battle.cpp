// battle.cpp -- the battle rules: their own combo score, and big combos pushing rows of
// solid blocks into the bottom of the other player's well.
#include "core/battle.h"

#include <cstring>

#include "core/clearing.h"
#include "core/field.h"
#include "core/game.h"
#include "core/levels.h"
#include "core/messages.h"
#include "core/stack.h"
#include "core/timers.h"

int core_attack_rows(int combo_blocks)
{
    if (combo_blocks >= 14)
        return 3;
    if (combo_blocks >= 11)
        return 2;
    if (combo_blocks >= 7)
        return 1;
    return 0;
}

namespace {
void attack(GM_GAME *target, int rows)
{
    const CORE_TIMER_PROC timer = core_drop_timer(target->player);
    core_remove_int(timer);
    core_play_sound(target, gm_field.attack_sound);
    for (int i = 0; i < rows; i++)
        core_insert_solid_row(target);
    // The target's next gravity tick comes a full period after the attack.
    core_install_int(timer, target->drop_interval);
}
} // namespace

void level_1_attack(GM_GAME *target) { attack(target, 1); }

void level_2_attack(GM_GAME *target) { attack(target, 2); }

void level_3_attack(GM_GAME *target) { attack(target, 3); }

// The marks move with the cells, so runs that were flashing vanish in their new place.
void core_insert_solid_row(GM_GAME *target)
{
    const int w = gm_field.well_w;
    const int rows = gm_field.well_h + HIDDEN_ROWS;
    if (!target->board || !target->marks || w <= 0 || rows <= 0)
        return;
    std::memmove(target->board, target->board + w, static_cast<size_t>(w) * (rows - 1));
    std::memmove(target->marks, target->marks + w, static_cast<size_t>(w) * (rows - 1));
    std::memset(target->board + w * (rows - 1), CELL_SOLID, w);
    std::memset(target->marks + w * (rows - 1), 0, w);
    if (target->shown_stack.y > 0) {
        target->shown_stack.y--;
        target->stack.y = target->shown_stack.y;
    }
}

void core_handle_runs_battle(GM_GAME *game, GM_GAME *opponent, GM_FIELD *field)
{
    if (!core_run_pass_frame(game, field))
        return;
    // An exclusive-or with the number of passes, not a product: it can lower the points.
    const long base = static_cast<long>(game->combo_blocks) * 5 * (game->combo_blocks / 5 + 1) +
                      3 * game->level;
    const uint32_t before = game->score;
    core_add_score(game, base ^ game->combo);

    const int rows = core_attack_rows(game->combo_blocks);
    const bool sent = rows > 0 && opponent && opponent->state != STATE_OUT;
    core_note_combo(game, static_cast<long>(game->score) - before, sent ? rows : 0);
    if (sent) {
        if (rows == 1)
            level_1_attack(opponent);
        else if (rows == 2)
            level_2_attack(opponent);
        else
            level_3_attack(opponent);
        queue_message(&opponent->messages, MESSAGE_BLINK, " Take that!");
    }
    core_queue_combo_message(game);
    core_handle_win(game);
    core_restart_stack(game);
}

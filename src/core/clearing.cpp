// clearing.cpp -- one drawn frame of a clearing pass, the combo's score and its text, and
// the stack let in again when a combo ends: shared by the normal and battle rules, with the
// normal rules' own handler.
#include "core/clearing.h"

#include "core/field.h"
#include "core/game.h"
#include "core/levels.h"
#include "core/messages.h"
#include "core/runs.h"
#include "core/stack.h"
#include "core/timers.h"

namespace {
constexpr int FLASH_FRAMES = 18;
} // namespace

bool core_run_pass_frame(GM_GAME *game, GM_FIELD *field)
{
    if (game->runs_found && game->flash_frame == 0)
        core_play_sound(game, field->run_sound);
    const int f = ++game->flash_frame;
    if (f < FLASH_FRAMES)
        return false;

    core_play_sound(game, field->clear_sound);
    const int removed = core_delete_runs(game, field);
    game->combo_blocks += removed;
    // Every pass counts the combo's running total, so later passes are worth more.
    game->blocks_cleared += game->combo_blocks;
    core_update_level(game, field);
    game->blocks_left -= game->combo_blocks;
    if (game->blocks_left < 0)
        game->blocks_left = 0;
    game->combo++;
    game->flash_frame = 0;
    core_find_runs(game, field);
    return !game->runs_found;
}

void core_add_score(GM_GAME *game, long points)
{
    long score = static_cast<long>(game->score) + (points > 0 ? points : 0);
    game->score = static_cast<uint32_t>(score > 99999 ? 99999 : score);
}

void core_queue_combo_message(GM_GAME *game)
{
    if (game->combo > 3)
        queue_message(&game->messages, MESSAGE_SCROLL, "            Monster %dX combo",
                      game->combo);
    else if (game->combo > 1)
        queue_message(&game->messages, MESSAGE_SCROLL, "            %dX combo", game->combo);
}

void core_note_combo(GM_GAME *game, long points, int rows_sent)
{
    if (game->combo > game->longest_combo)
        game->longest_combo = game->combo;
    // A one-pass combo that sends nothing is every landing's: only the messages tell it.
    if (game->combo < 2 && rows_sent <= 0)
        return;
    game->combo_shown = {game->combo, static_cast<int32_t>(points), rows_sent, COMBO_SHOWN_STEPS};
}

void core_restart_stack(GM_GAME *game)
{
    game->stack.active = 1;
    core_install_int(core_drop_timer(game->player), game->drop_interval);
}

void core_handle_runs_normal(GM_GAME *game, GM_FIELD *field)
{
    if (!core_run_pass_frame(game, field))
        return;
    // The division truncates before the multiplication by the number of passes.
    const long points = static_cast<long>(125 * game->level + 500) * game->combo_blocks / 100 *
                        game->combo;
    const uint32_t before = game->score;
    core_add_score(game, points);
    core_note_combo(game, static_cast<long>(game->score) - before, 0);
    core_queue_combo_message(game);
    core_handle_win(game);
    core_restart_stack(game);
}

bool core_runs_lit(const GM_GAME *game) { return ((game->flash_frame + 1) / 3) % 2 == 1; }

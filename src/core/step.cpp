// step.cpp -- one step of a player's game, one frame of clearing under the rules of its
// mode, and the end of a game.
#include "core/step.h"

#include <cstring>

#include "core/battle.h"
#include "core/clearing.h"
#include "core/field.h"
#include "core/game.h"
#include "core/levels.h"
#include "core/messages.h"
#include "core/runs.h"
#include "core/stack.h"

namespace {

void copy_stack_for_drawing(GM_STACK *to, const GM_STACK *from)
{
    to->x = from->x;
    to->y = from->y;
    std::memcpy(to->gem, from->gem, 3);
    to->active = from->active;
}

} // namespace

void core_game_step_normal(GM_GAME *game, GM_FIELD *field)
{
    handle_message_list(&game->messages);
    if (game->combo_shown.frames_left > 0)
        game->combo_shown.frames_left--;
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

void core_handle_runs(GM_GAME *game, GM_FIELD *field)
{
    if (mode_is_battle(game->mode))
        core_handle_runs_battle(game, &gm_game[1 - (game->player & 1)], field);
    else
        core_handle_runs_normal(game, field);
}

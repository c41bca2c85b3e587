// player.cpp -- preparing and releasing a player's record for one game: its counters, its
// message queue, its well and its first two stacks.
#include "core/player.h"

#include <cstdlib>

#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/stack.h"

namespace {
// Leaves the record without arrays, so a failed start and a second release are both
// harmless. (A record is prepared only after the previous game released it.)
void release_arrays(GM_GAME *game)
{
    std::free(game->board);
    std::free(game->marks);
    game->board = nullptr;
    game->marks = nullptr;
}
} // namespace

int initialize_game(GM_GAME *game, GM_FIELD *field, int player, int mode, int level)
{
    player = player == 1 ? 1 : 0;
    if (level < 1 || level > 20)
        level = 1;
    game->player = static_cast<uint8_t>(player);
    game->mode = static_cast<uint8_t>(mode);
    game->level = level;
    game->drop_interval = level_chart[level - 1];
    drop_amount[player] = 0;

    game->score = 0;
    game->flash_frame = 0;
    game->state = STATE_PLAYING;
    game->combo_blocks = 0;
    game->combo = 0;
    game->blocks_cleared = 0;
    game->longest_combo = 0;
    game->combo_shown = {};

    initialize_message_list(&game->messages);

    game->board = nullptr;
    game->marks = nullptr;
    const size_t cells = static_cast<size_t>(field->well_w) * (field->well_h + HIDDEN_ROWS);
    game->board = static_cast<uint8_t *>(std::calloc(cells, 1));
    game->marks = static_cast<uint8_t *>(std::calloc(cells, 1));
    if (!game->board || !game->marks) {
        release_arrays(game);
        return 0;
    }
    game->runs_found = 0;

    core_generate_stack(game, field);
    core_copy_stack(game);
    core_generate_stack(game, field);
    game->stack.active = 1;
    game->wild_frame = 0;
    return 1;
}

void destroy_game(GM_GAME *game) { release_arrays(game); }

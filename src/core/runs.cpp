// runs.cpp -- finding and marking runs of three or more, the bomb, removing marked cells
// with flying blocks, and one frame of clearing and scoring under the normal rules.
#include "core/runs.h"

#include "core/game.h"
#include "core/random.h"
#include "core/stack.h"
#include "core/step.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "core/messages.h"
#include "theme/theme.h"

namespace {
constexpr int FLASH_FRAMES = 18;

bool inside(const GM_THEME *theme, int c, int r)
{
    return c >= 0 && c < theme->well_w && r >= 0 && r < theme->well_h + HIDDEN_ROWS;
}

uint8_t cell_at(const GM_GAME *game, const GM_THEME *theme, int c, int r)
{
    return game->board[r * theme->well_w + c];
}

// Length of the run that starts at (c, r) in direction (dc, dr). Leading wild cards count
// for the colour after them, so a run is measured from every cell.
int measure(const GM_GAME *game, const GM_THEME *theme, int c, int r, int dc, int dr)
{
    int n = 0;
    while (inside(theme, c, r) && cell_at(game, theme, c, r) == CELL_WILD) {
        n++;
        c += dc;
        r += dr;
    }
    if (!inside(theme, c, r))
        return n;
    const uint8_t anchor = cell_at(game, theme, c, r);
    while (inside(theme, c, r)) {
        const uint8_t code = cell_at(game, theme, c, r);
        if (code == CELL_EMPTY || code == CELL_SOLID || (code != anchor && code != CELL_WILD))
            break;
        n++;
        c += dc;
        r += dr;
    }
    return n;
}

void mark(GM_GAME *game, GM_THEME *theme, int c, int r, int length, int dc, int dr)
{
    for (int i = 0; i < length; i++, c += dc, r += dr)
        if (inside(theme, c, r))
            game->marks[r * theme->well_w + c] = 1;
    game->runs_found = 1;
}

int find(GM_GAME *game, GM_THEME *theme, int c, int r, int dc, int dr)
{
    const int n = measure(game, theme, c, r, dc, dr);
    if (n >= 3)
        mark(game, theme, c, r, n, dc, dr);
    return n;
}

// Marks every non-empty cell (code 0) or every cell of one code.
void mark_all(GM_GAME *game, GM_THEME *theme, int code)
{
    const int cells = theme->well_w * (theme->well_h + HIDDEN_ROWS);
    for (int i = 0; i < cells; i++) {
        const uint8_t cell = game->board[i];
        if (code == 0 ? cell != CELL_EMPTY : cell == code) {
            game->marks[i] = 1;
            game->runs_found = 1;
        }
    }
}
} // namespace

int core_find_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row)
{
    return find(game, theme, column, row, 1, 0);
}

int core_find_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row)
{
    return find(game, theme, column, row, 0, 1);
}

int core_find_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row)
{
    return find(game, theme, column, row, 1, -1);
}

int core_find_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row)
{
    return find(game, theme, column, row, 1, 1);
}

void core_mark_runs_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length)
{
    mark(game, theme, column, row, length, 1, 0);
}

void core_mark_runs_down(GM_GAME *game, GM_THEME *theme, int column, int row, int length)
{
    mark(game, theme, column, row, length, 0, 1);
}

void core_mark_runs_up_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length)
{
    mark(game, theme, column, row, length, 1, -1);
}

void core_mark_runs_down_right(GM_GAME *game, GM_THEME *theme, int column, int row, int length)
{
    mark(game, theme, column, row, length, 1, 1);
}

// The search never clears marks: a marked cell stays marked until it is removed.
void core_find_runs(GM_GAME *game, GM_THEME *theme)
{
    game->runs_found = 0;
    for (int r = 0; r < theme->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < theme->well_w; c++) {
            core_find_runs_right(game, theme, c, r);
            core_find_runs_down(game, theme, c, r);
            core_find_runs_up_right(game, theme, c, r);
            core_find_runs_down_right(game, theme, c, r);
        }
}

void core_mark_runs_bomb(GM_GAME *game, GM_THEME *theme, int column, int row)
{
    GM_STACK *stack = &game->stack;
    const int w = theme->well_w;
    // Below the floor, or on nothing at all, the bomb destroys nothing.
    const uint8_t target = inside(theme, column, row + 1) ? cell_at(game, theme, column, row + 1) : 0;
    for (int i = 0; i < 3; i++)
        core_cell(game->board, w, stack->x, stack->y + i) = target;

    if (target == CELL_WILD) {
        queue_message(&game->messages, 2, "            Mass Destruction!");
        mark_all(game, theme, 0);
    } else if (target == CELL_SOLID || target == CELL_EMPTY) {
        queue_message(&game->messages, 2, "            Can't destroy those!");
        for (int i = 0; i < 3; i++)
            core_cell(game->board, w, stack->x, stack->y + i) =
                static_cast<uint8_t>(zel_random() % 5 + 1);
    } else {
        queue_message(&game->messages, 2, "            Destruction!");
        mark_all(game, theme, target);
    }
}

// Visiting from the top keeps the marks right: removing a cell moves only the cells
// above it, which have been visited already.
int core_delete_runs(GM_GAME *game, GM_THEME *theme)
{
    int removed = 0;
    for (int r = 0; r < theme->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < theme->well_w; c++) {
            uint8_t &marked = game->marks[r * theme->well_w + c];
            if (!marked)
                continue;
            core_delete_block(game, theme, c, r, theme->well_w);
            marked = 0;
            removed++;
        }
    return removed;
}

void core_delete_block(GM_GAME *game, GM_THEME *theme, int column, int row, int width)
{
    if (width != theme->well_w || !inside(theme, column, row))
        return;
    const uint8_t code = cell_at(game, theme, column, row);
    // A wild card flies off in the colour it is showing.
    const int colour = code <= CELL_SOLID ? code : game->wild_frame / 4 + 1;
    const int p = game->player & 1;
    generate_effect_block(theme, &gm_effects_blocks, theme->well_x[p] + column * theme->block_w,
                          theme->well_y[p] + (row - HIDDEN_ROWS) * theme->block_h, column, colour);
    for (int r = row; r > 0; r--)
        core_cell(game->board, width, column, r) = core_cell(game->board, width, column, r - 1);
    core_cell(game->board, width, column, 0) = CELL_EMPTY;
}

bool core_run_pass_frame(GM_GAME *game, GM_THEME *theme)
{
    if (game->runs_found && game->flash_frame == 0)
        core_play_sound(game, theme->run_sound);
    const int f = ++game->flash_frame;
    if ((f / 3) % 2 == 1)
        draw_board_runs(game);
    else
        draw_board(game);
    draw_preview_current(game);
    if (f < FLASH_FRAMES)
        return false;

    core_play_sound(game, theme->clear_sound);
    const int removed = core_delete_runs(game, theme);
    game->combo_blocks += removed;
    // Every pass counts the combo's running total, so later passes are worth more.
    game->blocks_cleared += game->combo_blocks;
    core_update_level(game, theme);
    game->blocks_left -= game->combo_blocks;
    if (game->blocks_left < 0)
        game->blocks_left = 0;
    game->combo++;
    game->flash_frame = 0;
    core_find_runs(game, theme);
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
        queue_message(&game->messages, 2, "            Monster %dX combo", game->combo);
    else if (game->combo > 1)
        queue_message(&game->messages, 2, "            %dX combo", game->combo);
}

void core_restart_stack(GM_GAME *game)
{
    game->stack.active = 1;
    core_install_int(core_drop_timer(game->player), game->drop_interval);
}

void core_handle_runs_normal(GM_GAME *game, GM_THEME *theme)
{
    if (!core_run_pass_frame(game, theme))
        return;
    // The division truncates before the multiplication by the number of passes.
    const long points =
        static_cast<long>(125 * game->level + 500) * game->combo_blocks / 100 * game->combo;
    core_add_score(game, points);
    core_queue_combo_message(game);
    core_handle_win(game);
    core_restart_stack(game);
}

void core_handle_wild_card(GM_GAME *game)
{
    game->wild_frame++;
    if (game->wild_frame > 19)
        game->wild_frame = 0;
}

// runs.cpp -- finding and marking runs of three or more, the bomb, removing marked cells
// (each listed for its flying block), and the wild card's colour cycle.
#include "core/runs.h"

#include <cstring>
#include <vector>

#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"

GM_REMOVED_BLOCKS gm_removed_blocks{};

namespace {
// The flight's two draws of chance are made here, at the removal, so the game's sequence
// of chance does not depend on when (or whether) the flying block is drawn.
void list_removed_block(const GM_GAME *game, int column, int row, int colour)
{
    GM_REMOVED_BLOCK &b = gm_removed_blocks.block[gm_removed_blocks.count % REMOVED_BLOCK_SLOTS];
    b.player = game->player & 1;
    b.column = column;
    b.row = row;
    b.colour = colour;
    b.extra = static_cast<int>(zel_random() % 2);
    b.lift = static_cast<int>(zel_random() % 3);
    gm_removed_blocks.count++;
}

bool inside(const GM_FIELD *field, int c, int r)
{
    return c >= 0 && c < field->well_w && r >= 0 && r < field->well_h + HIDDEN_ROWS;
}

uint8_t cell_at(const GM_GAME *game, const GM_FIELD *field, int c, int r)
{
    return game->board[r * field->well_w + c];
}

// Length of the run that starts at (c, r) in direction (dc, dr). Leading wild cards count
// for the colour after them, so a run is measured from every cell.
int measure(const GM_GAME *game, const GM_FIELD *field, int c, int r, int dc, int dr)
{
    int n = 0;
    while (inside(field, c, r) && cell_at(game, field, c, r) == CELL_WILD) {
        n++;
        c += dc;
        r += dr;
    }
    if (!inside(field, c, r))
        return n;
    const uint8_t anchor = cell_at(game, field, c, r);
    while (inside(field, c, r)) {
        const uint8_t code = cell_at(game, field, c, r);
        if (code == CELL_EMPTY || code == CELL_SOLID || (code != anchor && code != CELL_WILD))
            break;
        n++;
        c += dc;
        r += dr;
    }
    return n;
}

void mark(GM_GAME *game, GM_FIELD *field, int c, int r, int length, int dc, int dr)
{
    for (int i = 0; i < length; i++, c += dc, r += dr)
        if (inside(field, c, r))
            game->marks[r * field->well_w + c] = 1;
    game->runs_found = 1;
}

int find(GM_GAME *game, GM_FIELD *field, int c, int r, int dc, int dr)
{
    const int n = measure(game, field, c, r, dc, dr);
    if (n >= 3)
        mark(game, field, c, r, n, dc, dr);
    return n;
}

// What the last search of each player's own record saw: the board and the marks as the
// search left them, and whether it found runs. A search of the same board over the same
// marks finds the same runs and marks nothing new, so it is not made again; the well
// changes only a few times a second, and the step searches it every frame. Records of
// their own (the computer's trials) are always searched.
struct LAST_SEARCH {
    std::vector<uint8_t> board, marks;
    uint8_t found = 0;
};
LAST_SEARCH last_search[2];

LAST_SEARCH *last_search_of(const GM_GAME *game)
{
    for (int p = 0; p < 2; p++)
        if (game == &gm_game[p])
            return &last_search[p];
    return nullptr;
}

bool same_cells(const std::vector<uint8_t> &kept, const uint8_t *cells, size_t n)
{
    return kept.size() == n && std::memcmp(kept.data(), cells, n) == 0;
}

void search_every_cell(GM_GAME *game, GM_FIELD *field)
{
    game->runs_found = 0;
    for (int r = 0; r < field->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < field->well_w; c++) {
            core_find_runs_right(game, field, c, r);
            core_find_runs_down(game, field, c, r);
            core_find_runs_up_right(game, field, c, r);
            core_find_runs_down_right(game, field, c, r);
        }
}

// Marks every non-empty cell (code 0) or every cell of one code.
void mark_all(GM_GAME *game, GM_FIELD *field, int code)
{
    const int cells = field->well_w * (field->well_h + HIDDEN_ROWS);
    for (int i = 0; i < cells; i++) {
        const uint8_t cell = game->board[i];
        if (code == 0 ? cell != CELL_EMPTY : cell == code) {
            game->marks[i] = 1;
            game->runs_found = 1;
        }
    }
}
} // namespace

int core_find_runs_right(GM_GAME *game, GM_FIELD *field, int column, int row)
{
    return find(game, field, column, row, 1, 0);
}

int core_find_runs_down(GM_GAME *game, GM_FIELD *field, int column, int row)
{
    return find(game, field, column, row, 0, 1);
}

int core_find_runs_up_right(GM_GAME *game, GM_FIELD *field, int column, int row)
{
    return find(game, field, column, row, 1, -1);
}

int core_find_runs_down_right(GM_GAME *game, GM_FIELD *field, int column, int row)
{
    return find(game, field, column, row, 1, 1);
}

void core_mark_runs_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length)
{
    mark(game, field, column, row, length, 1, 0);
}

void core_mark_runs_down(GM_GAME *game, GM_FIELD *field, int column, int row, int length)
{
    mark(game, field, column, row, length, 0, 1);
}

void core_mark_runs_up_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length)
{
    mark(game, field, column, row, length, 1, -1);
}

void core_mark_runs_down_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length)
{
    mark(game, field, column, row, length, 1, 1);
}

// The search never clears marks: a marked cell stays marked until it is removed.
void core_find_runs(GM_GAME *game, GM_FIELD *field)
{
    LAST_SEARCH *last = last_search_of(game);
    const size_t cells = field->well_w > 0 && field->well_h + HIDDEN_ROWS > 0
                             ? static_cast<size_t>(field->well_w) * (field->well_h + HIDDEN_ROWS)
                             : 0;
    if (!last || !game->board || !game->marks || cells == 0) {
        search_every_cell(game, field);
        return;
    }
    if (same_cells(last->board, game->board, cells) &&
        same_cells(last->marks, game->marks, cells)) {
        game->runs_found = last->found;
        return;
    }
    search_every_cell(game, field);
    last->board.assign(game->board, game->board + cells);
    last->marks.assign(game->marks, game->marks + cells);
    last->found = game->runs_found;
}

void core_mark_runs_bomb(GM_GAME *game, GM_FIELD *field, int column, int row)
{
    GM_STACK *stack = &game->stack;
    const int w = field->well_w;
    // Below the floor, or on nothing at all, the bomb destroys nothing.
    const uint8_t target = inside(field, column, row + 1) ? cell_at(game, field, column, row + 1)
                                                          : 0;
    for (int i = 0; i < 3; i++)
        core_cell(game->board, w, stack->x, stack->y + i) = target;

    if (target == CELL_WILD) {
        queue_message(&game->messages, MESSAGE_SCROLL, "            Mass Destruction!");
        mark_all(game, field, 0);
    } else if (target == CELL_SOLID || target == CELL_EMPTY) {
        queue_message(&game->messages, MESSAGE_SCROLL, "            Can't destroy those!");
        for (int i = 0; i < 3; i++)
            core_cell(game->board, w, stack->x, stack->y + i) =
                static_cast<uint8_t>(zel_random() % 5 + 1);
    } else {
        queue_message(&game->messages, MESSAGE_SCROLL, "            Destruction!");
        mark_all(game, field, target);
    }
}

// Visiting from the top keeps the marks right: removing a cell moves only the cells
// above it, which have been visited already.
int core_delete_runs(GM_GAME *game, GM_FIELD *field)
{
    int removed = 0;
    for (int r = 0; r < field->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < field->well_w; c++) {
            uint8_t &marked = game->marks[r * field->well_w + c];
            if (!marked)
                continue;
            core_delete_block(game, field, c, r, field->well_w);
            marked = 0;
            removed++;
        }
    return removed;
}

void core_delete_block(GM_GAME *game, GM_FIELD *field, int column, int row, int width)
{
    if (width != field->well_w || !inside(field, column, row))
        return;
    const uint8_t code = cell_at(game, field, column, row);
    // A wild card flies off in the colour it is showing.
    const int colour = code <= CELL_SOLID ? code : game->wild_frame / 4 + 1;
    list_removed_block(game, column, row, colour);
    for (int r = row; r > 0; r--)
        core_cell(game->board, width, column, r) = core_cell(game->board, width, column, r - 1);
    core_cell(game->board, width, column, 0) = CELL_EMPTY;
}

void core_handle_wild_card(GM_GAME *game)
{
    game->wild_frame++;
    if (game->wild_frame > 19)
        game->wild_frame = 0;
}

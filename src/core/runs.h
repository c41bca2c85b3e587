// runs.h -- finding runs of three or more in four directions (wild cards match any colour,
// solid blocks end every run), the bomb, removing marked cells and listing each for its
// flying block, and the wild card's colour cycle.
#pragma once

#include <cstdint>

struct GM_GAME;
struct GM_FIELD;

// A block removed from a well: whose well, its cell (row 0 is the top hidden row), the
// colour it flies off in, and the two draws of chance its flight takes (extra 0 or 1
// sideways, lift 0..2).
struct GM_REMOVED_BLOCK {
    uint8_t player;
    int column, row;
    int colour;
    int extra, lift;
};

// Enough for every slot of the flying blocks' ring: a launch older than that many is
// overwritten there anyway.
constexpr int REMOVED_BLOCK_SLOTS = 256;

// The blocks removed since the drawing last took them, oldest first; only the last
// REMOVED_BLOCK_SLOTS are kept, entry i % REMOVED_BLOCK_SLOTS holding the i-th.
struct GM_REMOVED_BLOCKS {
    GM_REMOVED_BLOCK block[REMOVED_BLOCK_SLOTS];
    long count; // removed since the last take, kept or not
};
extern GM_REMOVED_BLOCKS gm_removed_blocks;

void core_find_runs(GM_GAME *game, GM_FIELD *field);
int core_find_runs_right(GM_GAME *game, GM_FIELD *field, int column, int row);
int core_find_runs_down(GM_GAME *game, GM_FIELD *field, int column, int row);
int core_find_runs_up_right(GM_GAME *game, GM_FIELD *field, int column, int row);
int core_find_runs_down_right(GM_GAME *game, GM_FIELD *field, int column, int row);
void core_mark_runs_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length);
void core_mark_runs_down(GM_GAME *game, GM_FIELD *field, int column, int row, int length);
void core_mark_runs_up_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length);
void core_mark_runs_down_right(GM_GAME *game, GM_FIELD *field, int column, int row, int length);
void core_mark_runs_bomb(GM_GAME *game, GM_FIELD *field, int column, int row);
int core_delete_runs(GM_GAME *game, GM_FIELD *field);
void core_delete_block(GM_GAME *game, GM_FIELD *field, int column, int row, int width);
void core_handle_wild_card(GM_GAME *game);

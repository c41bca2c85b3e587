// runs.h -- finding runs of three or more in four directions (wild cards match any colour,
// solid blocks end every run), the bomb, removing marked cells, and one frame of clearing
// and scoring under the normal rules. What a clearing shows is the record's: the marks,
// the flash frame, and the list of removed blocks the flying blocks are launched from.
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
void core_handle_runs_normal(GM_GAME *game, GM_FIELD *field);
void core_handle_wild_card(GM_GAME *game);

// One drawn frame of clearing for a player whose runs_found is set, under the rules of
// the player's mode (the battle handler attacks the other player). The drawing calls it
// once per frame it draws of that player, after drawing the well.
void core_handle_runs(GM_GAME *game, GM_FIELD *field);
// Whether the marked cells show highlighted in the frame of the pass about to be drawn
// (frames 3 to 5, 9 to 11 and 15 to 17 of the eighteen).
bool core_runs_lit(const GM_GAME *game);

// Shared by the normal and the battle clearing handlers.
// One drawn frame of a clearing pass: the flash counted, and after eighteen frames the removal,
// the block counters, the level and a new search. True when the combo has just ended.
bool core_run_pass_frame(GM_GAME *game, GM_FIELD *field);
// Adds points to the score, which stops at 99999.
void core_add_score(GM_GAME *game, long points);
// Queues the "NX combo" text of a combo of two passes or more.
void core_queue_combo_message(GM_GAME *game);
// Lets the waiting stack in and installs the player's drop timer with its interval.
void core_restart_stack(GM_GAME *game);

// clearing.h -- one drawn frame of a clearing pass, the combo's score and its text, and the
// stack let in again when a combo ends, under the normal rules and shared with the battle
// rules.
#pragma once

struct GM_GAME;
struct GM_FIELD;

void core_handle_runs_normal(GM_GAME *game, GM_FIELD *field);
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
// Keeps what the combo that has just ended did, for the end screen and for the drawing
// over the well: its passes, the points it added and the rows it sent.
void core_note_combo(GM_GAME *game, long points, int rows_sent);
// Lets the waiting stack in and installs the player's drop timer with its interval.
void core_restart_stack(GM_GAME *game);

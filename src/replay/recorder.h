// recorder.h -- every game records itself as it is played: any play loop (the game's own, an
// online game's) starts a recording, hands it the inputs of each frame it plays and the quit
// prompt's visits, and finishes it; the last game is kept as replays/last.gmr, and a
// one-player game that enters a table keeps its row's replay, which moves down with the row.
#pragma once

#include <cstdint>
#include <string>

#include "replay/replay_file.h"

struct GM_SCORES;

// The header of a game of `mode` about to start: the settings in force (gm_options), the
// rules' well (gm_field, so after the game's field is filled), the best of the mode's table
// (gm_scores), the seed the generator was given, the frames a second of game time, and the
// theme's file name.
GM_REPLAY_HEADER gm_replay_header(int mode, uint32_t seed, int frame_rate, const char *theme);

// Starts recording a game with this header, forgetting any recording not finished.
void gm_record_start(const GM_REPLAY_HEADER &header);
// One played frame: the held inputs it played (player 1, player 2). After every 60th frame
// the rules' check value is taken here, so call it once the frame's rules have run.
void gm_record_frame(const uint8_t held[2]);
// The quit prompt, opened before the next frame, lasted `frames` frames of its own and
// ended the game when `quit`.
void gm_record_prompt(uint32_t frames, bool quit);
// The game is over, after `end_frames` frames of its end screen: the results are taken from
// the rules' records, `place` is the place it earned in its table (0..9, or 10), and the
// replay becomes the last game's, written to replays/last.gmr. 1 when written.
int gm_record_finish(uint32_t end_frames, int place);
// Drops the recording (the demo keeps none).
void gm_record_abandon();
// Whether a recording is going on.
bool gm_recording();

// The last finished game's replay, as gm_record_finish kept it.
extern GM_REPLAY gm_last_replay;

// The file a table's row keeps its replay in: "classic-1.gmr", "destroyer150-3.gmr",
// "frenzy0130-10.gmr" (place 0 is "-1"), in the folder of the replays.
std::string gm_row_replay_name(int table, int place);
// After the last game entered the table at `place` and its name was typed into the row: the
// replays of the rows from the place down move one row down with them (the tenth row's is
// dropped), the last game's replay, with the row's name, becomes the row's, and
// replays/last.gmr is written again with the name. Nothing is kept when the last replay is
// not of that row's result. 1 when the row's replay was written.
int gm_keep_row_replay(const GM_SCORES *sp, int table, int place);
// Reads the replay of a row of gm_scores' table. 1 when the file is there, readable, and
// of that row: its table, its result and its name; otherwise 0 and *why says why.
int gm_read_row_replay(const GM_SCORES *sp, int table, int place, GM_REPLAY *replay,
                       std::string *why);
// Reads replays/last.gmr.
int gm_read_last_replay(GM_REPLAY *replay, std::string *why);

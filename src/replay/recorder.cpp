// recorder.cpp -- the recording of the game being played, and the replay files of the last
// game and of the score tables' rows.
#include "replay/recorder.h"

#include <cstdio>
#include <cstring>

#include "core/check.h"
#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "store/config.h"
#include "store/save_paths.h"
#include "store/saved_file.h"
#include "store/scores.h"

#ifndef GM_VERSION
#define GM_VERSION "1.35"
#endif

GM_REPLAY gm_last_replay{};

namespace {

// The name gm_record_finish, gm_keep_row_replay and gm_read_last_replay share; each later game
// overwrites the file.
constexpr char last_name[] = "last.gmr";

// The one recording in progress. gm_record_start fills it, gm_record_frame and gm_record_prompt
// add to it, and gm_record_finish or gm_record_abandon resets it; while `on` is false, the frame,
// prompt and finish calls do nothing.
struct RECORDING {
    bool on = false;
    GM_REPLAY replay;
    uint32_t frames = 0;
    GM_REPLAY_EVENT run{}; // the run of equal frames not yet closed; count 0 for none
};
RECORDING recording;

// Called before a check or a prompt is appended and before the results are taken, so that events
// stay in the order they were played. With no run open it appends nothing, so a run of 0 frames,
// which the reader refuses, is not stored.
void close_run()
{
    if (recording.run.count > 0)
        recording.replay.events.push_back(recording.run);
    recording.run.count = 0;
}

// Each block count and each time limit has a table of its own, laid out from a base: a Frenzy game
// with frenzy_time 2 belongs to TABLE_FRENZY + 2. Modes without a table give TABLE_COUNT, which
// matches no valid table number.
int table_of(const GM_REPLAY_HEADER &h)
{
    if (h.mode == MODE_CLASSIC)
        return TABLE_CLASSIC;
    if (h.mode == MODE_DESTROYER)
        return TABLE_DESTROYER + h.destroyer_blocks;
    if (h.mode == MODE_FRENZY)
        return TABLE_FRENZY + h.frenzy_time;
    return TABLE_COUNT;
}

int write_replay(const GM_REPLAY &replay, const char *name)
{
    const std::vector<uint8_t> bytes = gm_encode_replay(replay);
    const std::string path = gm_replay_path(name, true);
    return gm_replace_file(path.c_str(), static_cast<long>(bytes.size()), [&](PACKFILE *f) {
        pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
    });
}

// The row's file moves to the row below, or the row below loses a file that is no longer
// its own.
void move_row_file(int table, int from)
{
    const std::string source = gm_replay_path(gm_row_replay_name(table, from).c_str(), true);
    const std::string target = gm_replay_path(gm_row_replay_name(table, from + 1).c_str(), true);
    // A row without a file makes the rename fail; the target must then go, or the row below would
    // keep the replay of the row that stood there before.
    if (std::rename(source.c_str(), target.c_str()) != 0)
        std::remove(target.c_str());
}

// Whether the replay is of a game with the result of the table's row.
bool is_row_result(const GM_REPLAY &replay, const GM_SCORES *sp, int table, int place)
{
    const GM_REPLAY_RESULT &res = replay.result;
    if (table_of(replay.header) != table)
        return false;
    if (table == TABLE_CLASSIC)
        return res.score[0] == static_cast<uint32_t>(sp->classic_score[place]);
    if (table >= TABLE_FRENZY)
        return res.score[0] == static_cast<uint32_t>(sp->frenzy_score[table - TABLE_FRENZY][place]);
    // Destroyer tables rank by time, so minutes and seconds are compared here where the other
    // tables compare the first player's score.
    return res.minutes == sp->destroyer_minutes[table - TABLE_DESTROYER][place] &&
           res.seconds == sp->destroyer_seconds[table - TABLE_DESTROYER][place];
}

} // namespace

// Player names stay empty here; gm_keep_row_replay fills in the first one if the game enters a
// table.
GM_REPLAY_HEADER gm_replay_header(int mode, uint32_t seed, int frame_rate, const char *theme)
{
    GM_REPLAY_HEADER h{};
    h.game_version = GM_VERSION;
    h.mode = static_cast<uint8_t>(mode);
    h.start_level = static_cast<uint8_t>(gm_options.start_level);
    h.destroyer_blocks = static_cast<uint8_t>(gm_options.destroyer_blocks);
    h.frenzy_time = static_cast<uint8_t>(gm_options.frenzy_time);
    h.wild_card = gm_options.wild_card ? 1 : 0;
    h.bomb = gm_options.bomb ? 1 : 0;
    h.well_w = static_cast<uint8_t>(gm_field.well_w);
    h.well_h = static_cast<uint8_t>(gm_field.well_h);
    h.frame_rate = static_cast<uint8_t>(frame_rate);
    h.seed = seed;
    uint32_t best = 0;
    if (gm_score_to_beat(mode, &gm_scores, &best))
        h.score_to_beat = best;
    const int table = table_of(h);
    // Only the Destroyer tables have a best time, taken from their first row; in other modes both
    // fields stay 0.
    if (table >= TABLE_DESTROYER && table < TABLE_FRENZY) {
        h.best_minutes = gm_scores.destroyer_minutes[table - TABLE_DESTROYER][0];
        h.best_seconds = gm_scores.destroyer_seconds[table - TABLE_DESTROYER][0];
    }
    h.theme = theme ? theme : "";
    // Cut to the limit the reader enforces, as a longer text would make the file unreadable.
    if (h.theme.size() > GM_REPLAY_TEXT_LENGTH)
        h.theme.resize(GM_REPLAY_TEXT_LENGTH);
    return h;
}

void gm_record_start(const GM_REPLAY_HEADER &header)
{
    recording = RECORDING{};
    recording.on = true;
    recording.replay.header = header;
}

// Equal frames are folded into runs, cut at each check. With 45 frames of one input and then 20 of
// another, the course becomes a run of 45, a run of 15, a check after frame 60, and an open run of
// 5.
void gm_record_frame(const uint8_t held[2])
{
    if (!recording.on)
        return;
    GM_REPLAY_EVENT &run = recording.run;
    const uint8_t p1 = held[0] & 31;
    // In a one-player game the second input is forced to 0, as the file has no room for it and a
    // stray change there would split runs for nothing.
    const uint8_t p2 = gm_replay_players(recording.replay.header) == 2 ? held[1] & 31 : 0;
    if (run.count > 0 && (run.held[0] != p1 || run.held[1] != p2))
        close_run();
    if (run.count == 0)
        run = GM_REPLAY_EVENT{GM_REPLAY_FRAMES, {p1, p2}, 0, 0};
    run.count++;
    if (++recording.frames % GM_REPLAY_CHECK_FRAMES == 0) {
        // The run closes before the check is added, even if the next frame has the same input: the
        // reader refuses a run that crosses a check.
        close_run();
        GM_REPLAY_EVENT check{GM_REPLAY_CHECK, {0, 0}, 0, 0};
        check.count = core_game_check(recording.replay.header.mode, &gm_field);
        recording.replay.events.push_back(check);
    }
}

void gm_record_prompt(uint32_t frames, bool quit)
{
    if (!recording.on)
        return;
    // The prompt's own frames are not added to recording.frames, so they do not shift the rhythm
    // of the checks.
    close_run();
    recording.replay.events.push_back(
        GM_REPLAY_EVENT{GM_REPLAY_PROMPT, {0, 0}, static_cast<uint8_t>(quit ? 1 : 0), frames});
}

int gm_record_finish(uint32_t end_frames, int place)
{
    if (!recording.on)
        return 0;
    close_run();
    GM_REPLAY &replay = recording.replay;
    GM_REPLAY_RESULT &res = replay.result;
    // Clearing first leaves the second player's score and state at 0 in a one-player game.
    res = GM_REPLAY_RESULT{};
    res.frames = recording.frames;
    res.end_frames = end_frames;
    for (int p = 0; p < gm_replay_players(replay.header); p++) {
        res.score[p] = gm_game[p].score;
        res.state[p] = gm_game[p].state;
    }
    res.minutes = static_cast<uint8_t>(gm_clock[0]);
    res.seconds = static_cast<uint8_t>(gm_clock[1]);
    // The flag is derived from the recorded prompts because the reader refuses a file whose quit
    // prompt and result disagree.
    for (const GM_REPLAY_EVENT &e : replay.events)
        if (e.kind == GM_REPLAY_PROMPT && e.quit)
            res.quit = 1;
    // A negative place, or one from SCORE_NO_PLACE up, is stored as 10, the reader's highest
    // allowed value, meaning no place.
    res.place = static_cast<uint8_t>(place >= 0 && place < SCORE_NO_PLACE ? place : 10);
    res.check = core_game_check(replay.header.mode, &gm_field);
    // `replay` refers into `recording`, so the copy has to be made before the reset below. It
    // stays in memory even when writing the file fails.
    gm_last_replay = replay;
    recording = RECORDING{};
    return write_replay(gm_last_replay, last_name);
}

void gm_record_abandon() { recording = RECORDING{}; }

bool gm_recording() { return recording.on; }

std::string gm_row_replay_name(int table, int place)
{
    char name[48];
    if (table == TABLE_CLASSIC)
        std::snprintf(name, sizeof name, "classic-%d.gmr", place + 1);
    else if (table >= TABLE_DESTROYER && table < TABLE_FRENZY)
        std::snprintf(name, sizeof name, "destroyer%d-%d.gmr", block_chart[table - TABLE_DESTROYER],
                      place + 1);
    else
        std::snprintf(name, sizeof name, "frenzy%02d%02d-%d.gmr",
                      time_minutes_chart[(table - TABLE_FRENZY) % 10],
                      time_seconds_chart[(table - TABLE_FRENZY) % 10], place + 1);
    return name;
}

int gm_keep_row_replay(const GM_SCORES *sp, int table, int place)
{
    // The range tests come first because is_row_result indexes the score arrays with table and
    // place. A mismatch returns before any file has been moved.
    if (table < 0 || table >= TABLE_COUNT || place < 0 || place >= SCORE_PLACES ||
        !is_row_result(gm_last_replay, sp, table, place))
        return 0;
    // Goes from the bottom up, so each file has left its name before the one above takes it. With
    // ten rows and place 7, row index 8 moves to 9, then 7 to 8; for the last place nothing moves.
    for (int from = SCORE_PLACES - 2; from >= place; from--)
        move_row_file(table, from);
    const char *name = gm_table_names(const_cast<GM_SCORES *>(sp), table)[place];
    gm_last_replay.header.names[0] = name ? name : "";
    if (gm_last_replay.header.names[0].size() > GM_REPLAY_NAME_LENGTH)
        gm_last_replay.header.names[0].resize(GM_REPLAY_NAME_LENGTH);
    // Only the row's file decides the return value; a failure to rewrite the last game's file is
    // not reported.
    write_replay(gm_last_replay, last_name);
    return write_replay(gm_last_replay, gm_row_replay_name(table, place).c_str());
}

int gm_read_row_replay(const GM_SCORES *sp, int table, int place, GM_REPLAY *replay,
                       std::string *why)
{
    if (table < 0 || table >= TABLE_COUNT || place < 0 || place >= SCORE_PLACES) {
        *why = "no such row";
        return 0;
    }
    const std::string path = gm_replay_path(gm_row_replay_name(table, place).c_str(), false);
    if (!gm_read_replay(path.c_str(), replay, why))
        return 0;
    const char *row_name = gm_table_names(const_cast<GM_SCORES *>(sp), table)[place];
    // Two games can have the same result, so the name must match as well. On this refusal *replay
    // still holds what was read, so callers must go by the return value.
    if (!is_row_result(*replay, sp, table, place) || !row_name ||
        replay->header.names[0] != row_name) {
        *why = "the replay there is of another game";
        return 0;
    }
    return 1;
}

int gm_read_last_replay(GM_REPLAY *replay, std::string *why)
{
    return gm_read_replay(gm_replay_path(last_name, false).c_str(), replay, why);
}

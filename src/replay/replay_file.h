// replay_file.h -- a recorded game as a record and as the bytes of a .gmr file: its header
// (what decides the game besides the inputs), the frames' held inputs as runs, the check
// values, the quit prompts and the results. Written by gm_encode_replay, read by
// gm_decode_replay: a new field goes into both and into gm_describe_replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t GM_REPLAY_FORMAT = 1;
constexpr int GM_REPLAY_CHECK_FRAMES = 60;       // a check value after every 60th frame
constexpr size_t GM_REPLAY_MAX_BYTES = 16 << 20; // no game of the game's makes one larger
constexpr int GM_REPLAY_NAME_LENGTH = 20;
constexpr int GM_REPLAY_TEXT_LENGTH = 255; // the game's version, the theme's file name

// What the game was played with, besides its inputs.
struct GM_REPLAY_HEADER {
    std::string game_version; // "1.35"
    uint8_t mode;             // 0..8
    uint8_t start_level;      // 0..9: the game started at level start_level + 1
    uint8_t destroyer_blocks; // index into the block counts
    uint8_t frenzy_time;      // index into the time limits
    uint8_t wild_card;        // 0 or 1
    uint8_t bomb;             // 0 or 1
    uint8_t well_w, well_h;   // the theme's well
    uint8_t frame_rate;       // frames of game time a second
    uint32_t seed;            // of the game's random generator
    uint32_t score_to_beat;   // the table's best score when the game started (Classic, Frenzy)
    uint8_t best_minutes;     // and its best time (Destroyer)
    uint8_t best_seconds;
    std::string theme;    // the theme file it was played on, for the playback
    std::string names[2]; // the players' names, when a one-player game entered a table
};

// One entry of the replay's course, in the order of play.
enum GM_REPLAY_EVENT_KIND : uint8_t {
    GM_REPLAY_FRAMES, // `count` frames with the same held inputs
    GM_REPLAY_CHECK,  // the check value after the frames so far (a multiple of 60)
    GM_REPLAY_PROMPT, // the quit prompt opened before the next frame and stayed `count` frames
};
struct GM_REPLAY_EVENT {
    GM_REPLAY_EVENT_KIND kind;
    uint8_t held[2]; // GM_REPLAY_FRAMES: each player's held inputs (5 bits)
    uint8_t quit;    // GM_REPLAY_PROMPT: 1 when it ended the game
    uint32_t count;  // frames, or the check value
};

// How the game ended, after the end screen (whose frames finish a flashing combo).
struct GM_REPLAY_RESULT {
    uint32_t frames;     // frames of play
    uint32_t end_frames; // frames of the end screen
    uint32_t score[2];
    uint8_t minutes, seconds; // the game clock
    int8_t state[2];          // 0 playing, -1 out, -2 won
    uint8_t quit;             // 1 when the quit prompt ended it
    uint8_t place;            // the place it earned in its table, 0..9, or 10
    uint32_t check;           // the check value at the very end
};

struct GM_REPLAY {
    GM_REPLAY_HEADER header;
    std::vector<GM_REPLAY_EVENT> events;
    GM_REPLAY_RESULT result;
};

// The file's bytes.
std::vector<uint8_t> gm_encode_replay(const GM_REPLAY &replay);
// Reads a whole file's bytes. 1 when it is a replay of this format, whole and undamaged,
// every value in its range and every count adding up; otherwise 0 and *why says what is
// wrong with it, as a player can read it. Never reads outside the bytes given.
int gm_decode_replay(const uint8_t *bytes, size_t size, GM_REPLAY *replay, std::string *why);
// The same from a file; *why also tells a file that cannot be read.
int gm_read_replay(const char *path, GM_REPLAY *replay, std::string *why);

// The header and the results as lines of "key: value" text.
std::string gm_describe_replay(const GM_REPLAY &replay);
// The number of players of the replay's mode.
int gm_replay_players(const GM_REPLAY_HEADER &header);

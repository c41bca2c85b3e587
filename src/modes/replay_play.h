// replay_play.h -- a recorded game played again: in the game's window as it was played, or
// by the rules alone as fast as the machine goes, comparing every check value.
#pragma once

#include <cstdint>
#include <string>

struct GM_REPLAY;

// What playing a replay again by the rules alone found.
struct GM_REPLAY_VERIFY {
    bool ok;
    uint32_t frames;    // frames played
    uint32_t scores[2]; // the final scores
    uint32_t bad_frame; // when not ok: the first frame after which the game went otherwise
    std::string why;    // when not ok: what differed
};

// Plays the replay by the rules alone, without a theme or a window, with the settings it
// was recorded with (those in force are given back afterwards).
GM_REPLAY_VERIFY gm_verify_replay(const GM_REPLAY &replay);

// Shows the replay on the theme loaded in gm_theme, frame by frame with the sounds, as it was
// played: the opening, the count-down, the frames and quit prompts, the end screen. Escape
// (or the close button) leaves, Space pauses, Right held plays four times as fast. 1 when it
// played to its end or was left; 0 when the theme's well is not the replay's, or when the
// game went otherwise than recorded (*why tells, and playback stops there).
int gm_watch_replay(const GM_REPLAY &replay, std::string *why);
// The same on the theme the replay was played on, or else on the theme of the settings,
// whichever has the replay's well; the theme is loaded for it and released after.
int gm_play_replay(const GM_REPLAY &replay, std::string *why);

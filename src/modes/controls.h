// controls.h -- turns each player's five keys and joystick into one frame's step requests:
// sideways moves repeat after a delay, cycling acts once per press, drop stops at a landing.
// What is held in a frame is kept apart from what it does, so a replay or the other machine
// of an online game can give the held inputs instead of the keys.
#pragma once

#include <cstdint>

// One player's inputs held in one frame.
enum : uint8_t {
    GM_HOLD_LEFT = 1,
    GM_HOLD_RIGHT = 2,
    GM_HOLD_DROP = 4,
    GM_HOLD_ROTATE_UP = 8,
    GM_HOLD_ROTATE_DOWN = 16,
};
constexpr uint8_t GM_HOLD_ALL = 31;

struct GM_FRAME_INPUT {
    uint8_t held[2]; // player 1, player 2
};

// What each player holds now: the keys and joystick, or the computer's choice for a side it
// plays.
GM_FRAME_INPUT gm_sample_controls();
// The held inputs become the frame's step requests; the counts and locks carry over.
void gm_apply_controls(const GM_FRAME_INPUT &in);
// Both of the above.
void gm_read_controls();

// ai_player.h -- the computer at a player's keys: it watches its well for a new stack,
// waits as long as its level takes to react, plans, and then presses the same five keys
// a person has, one press of each at a time.
#pragma once

#include <cstdint>

#include "ai/ai_plan.h"

struct GM_GAME;
struct GM_FIELD;

constexpr int AI_NOBODY = -1; // a person plays this side

// The keys the computer holds down in one frame.
struct AI_KEYS {
    bool left, right, drop, rotate_up, rotate_down;
};

// What the computer at one player's keys remembers between frames.
struct AI_PLAYER {
    int level = AI_NOBODY; // AI_EASY..AI_HARD, or AI_NOBODY
    uint8_t seen_next[3];  // the next stack last seen, to tell when a new stack comes in
    int seen_x, seen_y;    // where the falling stack was last seen
    bool waiting;          // a new stack has come in and not been planned yet
    int delay;             // frames still to wait before planning
    AI_PLAN plan;
    AI_KEYS held;    // what was held last frame
    int cool[2];     // frames until a sideways and a cycling key may be pressed again
    int pushed_from; // the column a sideways press was made from, -1 when none
    int replans;     // plans made for the present stack
    int in_place;    // frames the stack has been where the plan wants it
    uint32_t seed;   // the computer's own chance (hesitation, misjudging)
};

extern AI_PLAYER ai_players[2];

// Who plays each side for the next game: a level, or AI_NOBODY.
void ai_set_player(int player, int level);
// Whether a computer plays this side.
bool ai_plays(int player);
// Forgets everything of the last game; `seed` makes the computer's own chance repeatable.
void ai_start_game(uint32_t seed);
// The keys the computer at `player`'s side holds in this frame, from what it sees of its
// own record and the other's. Nobody's side gets no keys.
AI_KEYS ai_keys(int player, const GM_GAME *own, const GM_GAME *other, const GM_FIELD *field);

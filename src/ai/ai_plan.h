// ai_plan.h -- the computer player's planning: every column and cycle of the falling stack
// (and of the next one, when it looks ahead) resolved by the game's own rules on a copy of
// the well, and the resulting well judged.
#pragma once

#include <cstdint>

struct GM_GAME;
struct GM_FIELD;

// How one level of the computer plays: how far it looks, how well it judges, how soon it
// reacts to a new stack and how fast its fingers are.
struct AI_LEVEL_ROW {
    const char *name;
    bool look_ahead;  // plans the next stack too
    int beam;         // placements of the falling stack whose next stack is tried
    int noise;        // spread of the error it makes judging a well (0: none)
    int react_frames; // frames from a new stack appearing to the first key
    int tap_gap;      // frames from one press of a key to the next (2: press, release)
    int hesitate;     // per cent of frames on which it does nothing
    int drop_wait;    // frames in place before it holds drop
};

constexpr int AI_LEVELS = 3;
enum { AI_EASY, AI_NORMAL, AI_HARD };
constexpr AI_LEVEL_ROW ai_level_chart[AI_LEVELS] = {
    {"easy", false, 0, 90, 40, 12, 30, 15},
    {"normal", true, 6, 0, 20, 6, 8, 6},
    {"hard", true, 10, 0, 8, 2, 0, 6},
};

// Where and how to put a stack: the column to drop it in, and the gems top to bottom as
// they are to land (the falling stack cycled 0, 1 or 2 times up).
struct AI_PLAN {
    bool found; // false when no column can be reached
    int column;
    int cycles; // cycles up from the stack as it is now: 0..2
    uint8_t gem[3];
    long value; // how good the judged well is, for tests
};

// Plans the falling stack of `own` from where it is now; the other well is read for the
// mode's goal only. Runs the rules on copies: the records, the game's chance and the
// flying blocks' list are left as they were. `noise_seed` feeds the judgement's error at
// levels that make one.
AI_PLAN ai_plan_stack(const GM_GAME *own, const GM_GAME *other, const GM_FIELD *field, int level,
                      uint32_t *noise_seed);

// Whether a stack at (x, y) can move sideways to `column`, each column on the way free
// beside it at the row it will have fallen to by then, when the stack falls a row every
// `frames_per_row` frames and moves a column every `tap_gap` frames.
bool ai_column_reachable(const GM_GAME *own, const GM_FIELD *field, int x, int y, int column,
                         int tap_gap, int frames_per_row);

// What planning has cost: decisions made, their total and their longest time.
struct AI_COST {
    long decisions;
    double total_us;
    double max_us;
};
extern AI_COST ai_cost;

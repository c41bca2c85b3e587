// check.h -- one number for the state of a game's rules: a replay records it every 60 frames
// and the two machines of an online game exchange it, so a copy of a game that went another
// way is found at once instead of being played on wrongly.
#pragma once

#include <cstdint>

struct GM_FIELD;

// The players of `mode` (their wells, stacks, counters, step inputs and state), the clock,
// the bag of colours and the random generator, folded into 32 bits. Only what the rules
// decide goes in: not the drawing, the messages or the flying blocks' positions.
uint32_t core_game_check(int mode, const GM_FIELD *field);

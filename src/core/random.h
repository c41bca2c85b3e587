// random.h -- the only source of chance in the rules: a generator of the game's own, the same
// on every machine, so a game follows from its seed (which a replay records).
#pragma once

#include <cstdint>

// The generator's whole state: the last 34 values of an additive lagged sequence.
struct ZEL_RANDOM {
    uint32_t ring[34];
    uint32_t next; // where the next value goes, 0 .. 33
};

extern ZEL_RANDOM zel_random_state;

void zel_seed(uint32_t seed);
void zel_randomize();       // seeds from the current time
long zel_random();          // 0 .. 2^31 - 1
uint32_t zel_random_seed(); // the seed last given, for a replay to record

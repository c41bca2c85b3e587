// random.cpp -- the rules' random numbers: an additive generator with lags 3 and 31, filled
// from the seed by the minimal standard generator and run 310 values in before its first.
// It gives the sequence of the C library's random() after srandom(seed) on common systems,
// but it is the game's own, so no machine or library can change a game.
#include "core/random.h"

#include <ctime>

ZEL_RANDOM zel_random_state{};

namespace {

constexpr int SIZE = 34, LONG_LAG = 31, SHORT_LAG = 3, WARM_UP = 310;
uint32_t last_seed = 1;

uint32_t step(ZEL_RANDOM &s)
{
    const uint32_t n = s.next % SIZE;
    const uint32_t v = s.ring[(n + SIZE - LONG_LAG) % SIZE] + s.ring[(n + SIZE - SHORT_LAG) % SIZE];
    s.ring[n] = v;
    s.next = (n + 1) % SIZE;
    return v;
}

// The minimal standard generator (16807 x mod 2^31 - 1) by Schrage's method, on the seed
// taken as a signed 32-bit value, as the filling has always been done.
int32_t fill_next(int32_t word)
{
    const int64_t hi = word / 127773, lo = word % 127773;
    int32_t v = static_cast<int32_t>(16807 * lo - 2836 * hi);
    if (v < 0)
        v += 2147483647;
    return v;
}

} // namespace

void zel_seed(uint32_t seed)
{
    last_seed = seed;
    ZEL_RANDOM &s = zel_random_state;
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    s.ring[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < LONG_LAG; i++) {
        word = fill_next(word);
        s.ring[i] = static_cast<uint32_t>(word);
    }
    for (int i = LONG_LAG; i < SIZE; i++)
        s.ring[i] = s.ring[i - LONG_LAG];
    s.next = 0;
    for (int i = 0; i < WARM_UP; i++)
        step(s);
}

void zel_randomize() { zel_seed(static_cast<uint32_t>(time(nullptr))); }

long zel_random() { return static_cast<long>(step(zel_random_state) >> 1); }

uint32_t zel_random_seed() { return last_seed; }

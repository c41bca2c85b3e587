// wait_clock.h -- the clock every wait of the program sleeps on: the monotonic clock, or in
// tests a clock of their own that moves on at once by as much as each wait asks.
#pragma once

#include <cstdint>

// Now on the wait clock, in nanoseconds.
int64_t gm_clock_ns();
// Returns once the wait clock reads `ns` or later.
void gm_sleep_until(int64_t ns);
// A pause that draws nothing: the library's rest in real time.
void gm_rest(unsigned int ms);

// From now on every wait returns at once, the test clock moved on to its end, and
// `after_wait` (may be null) is called after each with the milliseconds it rested (0 for a
// wait until a deadline); the test clock never goes back.
void gm_use_test_clock(void (*after_wait)(unsigned int rested_ms));
void gm_use_real_clock();

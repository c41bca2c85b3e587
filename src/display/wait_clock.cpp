// wait_clock.cpp -- the monotonic clock the waits sleep on, and the test clock that stands
// in for it.
#include "display/wait_clock.h"

#include <allegro.h>
#include <time.h>

#include <cerrno>

namespace {

bool test_clock = false;
// Where the test clock stands; it starts away from 0, which the frame wait reads as "never".
int64_t test_now_ns = 1000000000;
void (*test_after_wait)(unsigned int rested_ms) = nullptr;

constexpr int64_t NS_PER_MS = 1000000;

int64_t monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void moved_on(unsigned int rested_ms)
{
    if (test_after_wait)
        test_after_wait(rested_ms);
}

} // namespace

int64_t gm_clock_ns() { return test_clock ? test_now_ns : monotonic_ns(); }

void gm_sleep_until(int64_t ns)
{
    if (test_clock) {
        if (ns > test_now_ns)
            test_now_ns = ns;
        moved_on(0);
        return;
    }
    const timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // A signal cuts the sleep short; the deadline stays, so sleeping again is right.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

void gm_rest(unsigned int ms)
{
    if (test_clock) {
        test_now_ns += static_cast<int64_t>(ms) * NS_PER_MS;
        moved_on(ms);
        return;
    }
    rest(ms);
}

void gm_use_test_clock(void (*after_wait)(unsigned int rested_ms))
{
    test_clock = true;
    test_after_wait = after_wait;
}

void gm_use_real_clock()
{
    test_clock = false;
    test_after_wait = nullptr;
}

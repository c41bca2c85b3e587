// online_delay_test.cpp -- the input delay an online game takes from the measured round trip.
#include <gtest/gtest.h>

#include "modes/online.h"

namespace {

// The cases fit half the round trip in whole frames, rounded down, plus 2, with a ceiling of 30:
// 200 ms at 60 gives 6 + 2 = 8, and at 70 gives 7 + 2 = 9.
TEST(OnlineDelay, CoversTheWayAcrossAndNeverFallsBelowTwoFrames)
{
    struct Case {
        const char *name;
        uint32_t round_trip_ms;
        int frame_rate;
        int delay;
    };
    // The last case multiplied by its frame rate no longer fits in 32 bits, yet must still end at
    // the ceiling.
    const Case cases[] = {
        {"loopback", 0, 60, 2},
        {"a local network", 1, 60, 2},
        {"a town away", 34, 60, 3},
        {"the test relay (100 ms each way)", 200, 60, 8},
        {"the same at 70 frames a second", 200, 70, 9},
        {"across the world", 600, 60, 20},
        {"a link hardly worth the name", 5000, 60, 30},
        {"a round trip past any clock", 0xffffffffu, 70, 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gm_online_input_delay(c.round_trip_ms, c.frame_rate), c.delay) << c.name;
}

} // namespace

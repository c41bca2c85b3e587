// random_test.cpp -- the game's own generator: one seed, one sequence, on any machine.
#include "core/random.h"

#include <gtest/gtest.h>

// The first values of a few seeds, fixed for good: a replay or an online game recorded
// with one build must play the same stacks with every other.
TEST(Random, SeedsGiveTheirFixedSequences)
{
    struct CASE {
        uint32_t seed;
        long first[3];
    };
    constexpr CASE cases[] = {
        {1, {1804289383, 846930886, 1681692777}},
        {0, {1804289383, 846930886, 1681692777}}, // 0 is taken as 1
    };
    for (const CASE &c : cases) {
        zel_seed(c.seed);
        for (long expected : c.first)
            EXPECT_EQ(zel_random(), expected) << "seed " << c.seed;
        EXPECT_EQ(zel_random_seed(), c.seed);
    }
}

TEST(Random, SavedStateGoesOnWithTheSameValues)
{
    zel_seed(0x80000000u);
    for (int i = 0; i < 1000; i++)
        zel_random();
    const ZEL_RANDOM saved = zel_random_state;
    long ahead[50];
    for (long &v : ahead)
        v = zel_random();
    zel_random_state = saved;
    for (long v : ahead)
        EXPECT_EQ(zel_random(), v);
}

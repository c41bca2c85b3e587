// timers_test.cpp -- the game's timers on game time: in which frames a period falls due at
// each frame rate, several ticks in one frame, and what installing again and removing keep.
#include <gtest/gtest.h>

#include <vector>

#include "core/timers.h"

namespace {

int frame = 0;                // frames of game time so far
std::vector<int> tick_frames; // the frame of every tick of `tick`
void tick() { tick_frames.push_back(frame); }
// A timer whose first tick removes it.
void tick_once()
{
    tick_frames.push_back(frame);
    core_remove_int(tick_once);
}

struct GameTimers : testing::Test {
    void SetUp() override
    {
        frame = 0;
        tick_frames.clear();
    }
    void TearDown() override
    {
        core_remove_int(tick);
        core_remove_int(tick_once);
    }
    void play(int frames, int rate = 60)
    {
        for (int i = 0; i < frames; i++) {
            frame++;
            core_advance_timers(rate);
        }
    }
};

TEST_F(GameTimers, APeriodFallsDueInTheFrameThatReachesIt)
{
    struct CASE {
        const char *name;
        int ms, rate, frames;
        std::vector<int> ticks; // the frames that tick
    };
    const CASE cases[] = {
        {"the clock at 60 frames: every 60th frame, never one late", 1000, 60, 180, {60, 120, 180}},
        {"the clock at 70 frames", 1000, 70, 140, {70, 140}},
        {"level 1's drop: 670 ms is 40.2 frames", 670, 60, 125, {41, 81, 121}},
        {"level 20's drop: 45 ms is 2.7 frames", 45, 60, 11, {3, 6, 9, 11}},
        {"shorter than a frame: as many ticks as periods", 10, 60, 3, {1, 2, 2, 3, 3}},
        {"nothing before the first period", 1000, 60, 59, {}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        core_install_int(tick, c.ms);
        play(c.frames, c.rate);
        core_remove_int(tick);
        EXPECT_EQ(tick_frames, c.ticks);
    }
}

TEST_F(GameTimers, InstallingAgainKeepsTheTimeRunAndRemovingStartsAnew)
{
    // The manual drop and the quit prompt remove and install: a whole period from there.
    core_install_int(tick, 1000);
    play(30);
    core_remove_int(tick);
    EXPECT_EQ(core_timer_period(tick), 0);
    play(100); // a removed timer never ticks
    core_install_int(tick, 1000);
    play(60);
    EXPECT_EQ(tick_frames, std::vector<int>{190});

    // A new level's interval set on the running timer counts the time already run.
    SetUp();
    core_install_int(tick, 670);
    play(30);
    core_install_int(tick, 600);
    EXPECT_EQ(core_timer_period(tick), 600);
    play(42);
    EXPECT_EQ(tick_frames, (std::vector<int>{36, 72}));
}

TEST_F(GameTimers, ACallbackThatRemovesItsTimerTicksNoMore)
{
    core_install_int(tick_once, 10);
    play(3);
    EXPECT_EQ(tick_frames, std::vector<int>{1});
    EXPECT_EQ(core_timer_period(tick_once), 0);
}

} // namespace

// timers.h -- every timer callback of the game is installed and removed through here. The
// timers run on game time, which the play loop moves on by one frame period a frame: a
// callback runs on the main thread, in the frame its interval falls due, so the same frames
// give the same ticks and a frame that is not played (a pause) stops time by itself.
#pragma once

using CORE_TIMER_PROC = void (*)();

// Installs the callback with a period in milliseconds, its first tick one period away; for
// one already installed, sets the new period and keeps the time already run towards it.
void core_install_int(CORE_TIMER_PROC proc, int ms);
void core_remove_int(CORE_TIMER_PROC proc);
// The period the callback was last installed with, or 0 when it is not installed.
int core_timer_period(CORE_TIMER_PROC proc);
// One frame of game time at `frames_per_second`: every installed callback runs once for each
// of its periods that falls due in it, the callbacks always in the same order.
void core_advance_timers(int frames_per_second);

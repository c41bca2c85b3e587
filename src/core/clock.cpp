// clock.cpp -- the game clock shared by both players: counting up, or down from a time limit.
#include "core/clock.h"

#include "core/timers.h"

int32_t gm_clock[2]{};

void clock_normal()
{
    int32_t seconds = gm_clock[1] + 1;
    if (seconds > 59) {
        // The clock stops at 99:59: there the seconds are put back to 59 and the minutes stay.
        if (gm_clock[0] < 99) {
            seconds = 0;
            gm_clock[0]++;
        } else {
            seconds = 59;
        }
    }
    gm_clock[1] = seconds;
}

void clock_count_down()
{
    int32_t seconds = gm_clock[1] - 1;
    if (seconds < 0) {
        seconds = 59;
        // Borrows a minute, so 1:00 becomes 0:59; at 0:00 the borrow fails and both are set back
        // to zero, so the clock never goes negative.
        if (--gm_clock[0] < 0) {
            gm_clock[0] = 0;
            seconds = 0;
        }
    }
    gm_clock[1] = seconds;
}

void reset_clock(int minutes, int seconds)
{
    gm_clock[0] = minutes;
    gm_clock[1] = seconds;
}

void install_normal_clock() { core_install_int(clock_normal, 1000); }
void install_count_down_clock() { core_install_int(clock_count_down, 1000); }
void remove_normal_clock() { core_remove_int(clock_normal); }
void remove_count_down_clock() { core_remove_int(clock_count_down); }
// Only zero or not zero means anything here: 2:30 gives 32, not 150 seconds. The Frenzy time-up
// tests it for zero.
int time_left() { return gm_clock[0] + gm_clock[1]; }

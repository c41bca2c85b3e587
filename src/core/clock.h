// clock.h -- the game clock shared by both players: counting up, or down from a time limit.
#pragma once

#include <cstdint>

extern int32_t gm_clock[2]; // minutes, seconds

void clock_normal();
void clock_count_down();
void reset_clock(int minutes, int seconds);
void install_normal_clock();
void install_count_down_clock();
void remove_normal_clock();
void remove_count_down_clock();
int time_left();

// timers.h -- every timer callback of the game is installed and removed through here.
// The library's timer only runs once start-up has installed it; before that (and in
// tests, which run without a display) the calls are recorded but start nothing.
#pragma once

using CORE_TIMER_PROC = void (*)();

extern bool core_timer_running; // set by start-up once the library's timer is installed

// Installs the callback with a period in milliseconds, or sets the period of one already
// installed.
void core_install_int(CORE_TIMER_PROC proc, int ms);
void core_remove_int(CORE_TIMER_PROC proc);
// The period the callback was last installed with, or 0 when it is not installed.
int core_timer_period(CORE_TIMER_PROC proc);

// timers.cpp -- the game's timer callbacks, counted on game time.
#include "core/timers.h"

#include <array>
#include <cstdint>

namespace {
// Time is counted in units of 1 / (1000 x frame rate) of a second, so that both a frame
// (1000 units) and a millisecond (frame-rate units) are whole numbers: a 1000 ms clock ticks
// on exactly every 60th frame at 60 frames a second, never one frame late from rounding.
constexpr int64_t UNITS_PER_FRAME = 1000;

struct TIMER_ENTRY {
    CORE_TIMER_PROC proc;
    int ms;
    int64_t run; // time run towards the next tick, in the units above
};
// More than the game ever has installed at once: two drop timers and a clock.
std::array<TIMER_ENTRY, 8> installed{};

TIMER_ENTRY *find_entry(CORE_TIMER_PROC proc)
{
    for (auto &entry : installed)
        if (entry.proc == proc)
            return &entry;
    return nullptr;
}
} // namespace

void core_install_int(CORE_TIMER_PROC proc, int ms)
{
    if (TIMER_ENTRY *entry = find_entry(proc)) {
        entry->ms = ms;
        return;
    }
    if (TIMER_ENTRY *entry = find_entry(nullptr))
        *entry = {proc, ms, 0};
}

void core_remove_int(CORE_TIMER_PROC proc)
{
    if (TIMER_ENTRY *entry = find_entry(proc))
        *entry = {nullptr, 0, 0};
}

int core_timer_period(CORE_TIMER_PROC proc)
{
    const TIMER_ENTRY *entry = find_entry(proc);
    return entry ? entry->ms : 0;
}

void core_advance_timers(int frames_per_second)
{
    for (auto &entry : installed) {
        if (!entry.proc || entry.ms <= 0)
            continue;
        entry.run += UNITS_PER_FRAME;
        // A callback may remove or reinstall timers: its entry is read again after each tick.
        const CORE_TIMER_PROC proc = entry.proc;
        while (entry.proc == proc && entry.ms > 0 &&
               entry.run >= static_cast<int64_t>(entry.ms) * frames_per_second) {
            entry.run -= static_cast<int64_t>(entry.ms) * frames_per_second;
            proc();
        }
    }
}

// timers.cpp -- installing and removing the game's timer callbacks.
#include "core/timers.h"

#include <allegro.h>

#include <array>

bool core_timer_running = false;

namespace {
struct TIMER_ENTRY {
    CORE_TIMER_PROC proc;
    int ms;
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
    TIMER_ENTRY *entry = find_entry(proc);
    if (!entry)
        entry = find_entry(nullptr);
    if (entry)
        *entry = {proc, ms};
    if (core_timer_running)
        install_int(proc, ms);
}

void core_remove_int(CORE_TIMER_PROC proc)
{
    if (TIMER_ENTRY *entry = find_entry(proc))
        *entry = {nullptr, 0};
    if (core_timer_running)
        remove_int(proc);
}

int core_timer_period(CORE_TIMER_PROC proc)
{
    const TIMER_ENTRY *entry = find_entry(proc);
    return entry ? entry->ms : 0;
}

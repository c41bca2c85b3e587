// screen_key.cpp -- Alt+Enter on the library's input thread: counted, and kept out of the
// key array and the key buffer, so that no menu, prompt or name entry also takes the Enter.
#include "display/screen_key.h"

#include <allegro.h>

#include <atomic>

namespace {

std::atomic<int> presses{0};
// The hold in progress (0 for none) and the number the next one takes.
std::atomic<unsigned> hold_now{0};
std::atomic<unsigned> holds_begun{0};
// An Enter is down: a press while it is, is the keyboard's repeat.
std::atomic<bool> enter_down{false};

void (*chained_event)(int scancode) = nullptr;
int (*chained_char)(int c, int *scancode) = nullptr;

bool is_enter(int scancode) { return scancode == KEY_ENTER || scancode == KEY_ENTER_PAD; }
bool alt_held() { return key[KEY_ALT] || key[KEY_ALTGR]; }

void enter_pressed(int scancode)
{
    if (!enter_down.exchange(true) && alt_held()) {
        unsigned n = ++holds_begun;
        if (n == 0) // 0 means none: the count goes round past it
            n = ++holds_begun;
        hold_now = n;
        presses++;
    }
    if (hold_now.load() != 0)
        key[scancode] = 0;
}

} // namespace

void gm_screen_key_event(int scancode)
{
    const int code = scancode & 0x7f;
    if (is_enter(code)) {
        if (scancode & 0x80) {
            enter_down = false;
            hold_now = 0;
        } else {
            enter_pressed(code);
        }
    }
    if (chained_event)
        chained_event(scancode);
}

int gm_screen_key_char(int c, int *scancode)
{
    // The library drops a key whose character and scancode are both 0.
    if (hold_now.load() != 0 && is_enter(*scancode)) {
        *scancode = 0;
        return 0;
    }
    return chained_char ? chained_char(c, scancode) : c;
}

void gm_watch_screen_key()
{
    if (keyboard_lowlevel_callback != gm_screen_key_event) {
        chained_event = keyboard_lowlevel_callback;
        keyboard_lowlevel_callback = gm_screen_key_event;
    }
    if (keyboard_ucallback != gm_screen_key_char) {
        chained_char = keyboard_ucallback;
        keyboard_ucallback = gm_screen_key_char;
    }
}

bool gm_screen_key_pressed() { return (presses.exchange(0) & 1) != 0; }

unsigned gm_screen_key_hold() { return hold_now.load(); }

void gm_screen_key_end_hold(unsigned hold)
{
    if (hold != 0 && hold_now.compare_exchange_strong(hold, 0))
        enter_down = false;
}

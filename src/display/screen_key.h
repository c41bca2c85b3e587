// screen_key.h -- Alt+Enter, the key that switches between full screen and the window,
// taken from the keyboard before any screen that reads Enter can see it.
#pragma once

// Start-up sets the library's keyboard hooks once the keyboard is installed. They run on
// the library's input thread and only count; the display takes the count on the main
// thread (gm_take_screen_key, display.h).
void gm_watch_screen_key();
// Whether Alt+Enter was pressed an odd number of times since the last call (two presses
// undo each other); the presses are taken.
bool gm_screen_key_pressed();

// From an Enter pressed with Alt held until that Enter is released, the Enter keys are the
// full-screen key's: the Alt may be let go first, and the key's repeats reach no screen
// either. The number of the hold in progress, 0 when there is none.
unsigned gm_screen_key_hold();
// Ends the hold `hold`, for an Enter found up on the keyboard itself: its release went to
// another window when a new display mode took the focus. A hold begun since stays.
void gm_screen_key_end_hold(unsigned hold);

// The two hooks themselves, which a test may call as the library does. Every press and
// release of a key, after the key array has taken it: an Enter of a hold is counted on its
// first press and taken back out of the key array at every press.
void gm_screen_key_event(int scancode);
// Every key on its way into the buffer: the Enters of a hold are dropped.
int gm_screen_key_char(int c, int *scancode);

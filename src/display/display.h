// display.h -- choosing the display mode for a logical screen size in the player's screen
// mode, switching to and from full screen on its key, presenting a finished bitmap centred
// or enlarged, and pacing the frames: the wait for the next frame at the display's rate,
// and the palette fades paced by it.
#pragma once

#include <allegro.h>

// When set, gm_screen_blit hands each finished bitmap to it instead of the display, so a
// test can see every frame a screen presents.
extern void (*gm_present_hook)(BITMAP *bitmap);

// The mouse pointer, made the library's pointer at every display-mode change; start-up
// loads it with the front end's data.
extern BITMAP *mouse_image;

// Start-up watches the window's close button; a game opens its quit prompt on it and the
// menus leave as Exit does. The library calls back on a thread of its own: it only counts.
void gm_watch_close_button();
// Whether the close button was pressed since the last call; the request is taken.
bool gm_close_requested();
// The same without taking it: a screen that waits ends its wait, and the menus then leave.
bool gm_close_pending();
// The largest whole multiple (1 to GM_SCREEN_MAX_SCALE) of a w x h screen whose window
// fits inside a desktop of desk_w x desk_h with room for its frame; 1 when none does.
int gm_window_scale_fit(int desk_w, int desk_h, int w, int h);
// The same for full screen, where the picture may fill the desktop exactly.
int gm_full_scale_fit(int desk_w, int desk_h, int w, int h);
// The Graphics menu's screen mode one step on (step +1) or back (-1) in the order Windowed,
// x2, ... the largest window of the front end's screen the desktop holds, Full Screen; the
// mode itself at either end. A mode past the largest window steps back to it.
int gm_step_screen_mode(int mode, int step, int desk_w, int desk_h);
// The menu's name of a screen mode: "Windowed", "Windowed (3x)", "Full Screen".
const char *gm_screen_mode_name(int mode);
void gm_gfx_mode(int w, int h, PALETTE palette);
void gm_gfx_mode_force(int w, int h, PALETTE palette);
// The full-screen key's switch: Full Screen from a window, and back to the last window in
// force, for the screen the display was last set for, keeping the palette and the picture
// shown. Where the new mode cannot be had, the mode before it is set again.
void gm_toggle_full_screen();
// The switch when the full-screen key was pressed (screen_key.h). The frame wait and every
// presented frame take it; a wait that presents nothing calls it as it waits.
void gm_take_screen_key();
// The frame rate in force: 60 for a screen 240 lines high, 70 for any other.
int gm_frame_rate();
// Sleeps until the next frame is due at gm_frame_rate() frames a second. The one retrace
// wait of the program: everything that waits for a frame comes here. A full-screen key
// pressed meanwhile is taken after the sleep.
void gm_wait_retrace();
// gm_wait_retrace when the vsync setting is on; otherwise returns at once.
void gm_vsync();
// The palette fades from and to black in steps of `speed` out of 64, one step a frame
// (22 frames at speed 3), whatever the vsync setting.
void gm_fade_in(const RGB *palette, int speed);
void gm_fade_out(int speed);
void gm_screen_blit(BITMAP *bitmap);
// Doubles the source into the target's top-left: every pixel a 2 x 2 square, as the
// library's stretch_blit to twice the size draws it; as much of the source as fits.
void gm_double_bitmap(BITMAP *source, BITMAP *target);
// Frees the doubled bitmap mode 2 presents through (made again at the next frame).
void gm_release_present_buffer();

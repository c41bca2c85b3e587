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
// Sets the whole palette at once. The library's set_palette first waits for a retrace it
// counts only when its timer thread wakes (up to 27.5 ms apart while no timer runs); a
// window has no retrace to wait for.
void gm_set_palette(const RGB *palette);
// The library's timer thread sleeps until its next callback is due, and 27.5 ms when none
// is, and shutting it down waits out its sleep. Nothing of the program waits on it while it
// runs, so it is left to sleep; when the end is near (the menus leave), this wakes it every
// 2 ms until the shutdown removes it, so that the shutdown seldom waits.
void gm_wake_library_timer();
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
// Presents the bitmap as gm_screen_blit does, unless it holds the picture presented last, in
// the palette in force then, and nothing else has been presented nor the display changed
// since: the screens that wait present only the frames in which something on them changed.
// The caller waits for every frame first (gm_wait_retrace), presented or not. With
// gm_present_hook set, the hook sees every frame, the unchanged ones too.
void gm_present_changed(BITMAP *bitmap);
// The frames gm_present_changed presented, and those it left as they were: what a test or a
// benchmark counts.
extern long gm_changed_frames;
extern long gm_unchanged_frames;
// Doubles the source into the target's top-left: every pixel a 2 x 2 square, as the
// library's stretch_blit to twice the size draws it; as much of the source as fits.
void gm_double_bitmap(BITMAP *source, BITMAP *target);
// Frees the doubled bitmap mode 2 presents through and the copy of the last frame
// gm_present_changed presented (each made again when next needed).
void gm_release_present_buffer();

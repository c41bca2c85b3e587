// logo.h -- the logo intro that opens the program, sets the first display mode and creates
// the front end's off-screen bitmap.
#pragma once

#include <allegro.h>
#include <cstdint>

constexpr int LOGO_FRAMES = 240;      // the intro ends after this many frames (4 s at 60 Hz)
constexpr int LOGO_SOUND_FRAME = 161; // the logo sound starts, and the overlays flash, here

extern BITMAP *k7_logo_bg_image;       // the logo picture, "gm.dat#k7logo"
extern PALETTE k7_logo_palette;        // the logo picture's palette, read with it
extern BITMAP *k7_logo_flash_image[2]; // overlays: [0] "gm.dat#k7logoa", [1] "gm.dat#k7logob"
extern SAMPLE *k7_logo_sound;          // "gm.dat#logo_sound"; null when sound is off
// Frames shown so far, and whether all were shown. The intro runs once per program start,
// so neither is ever reset.
extern int logo_frame;
extern uint8_t logo_done;

// Runs the whole intro and returns when it is over; any of Escape, Enter, Space or the first
// joystick button cuts it short.
void k7_logo();
// Sets the first display mode in black, creates screen_buffer, loads the logo's data.
void initialize_logo();
// Releases what initialize_logo loaded; screen_buffer stays.
void exit_logo();
void logo_step();
// Waits for one retrace and presents the frame for the current logo_frame.
void update_logo_screen();

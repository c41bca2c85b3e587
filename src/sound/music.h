// music.h -- the music player: a module read through packed files (so "gm.dat#menu_music"
// names an object of the data file), rendered by libxmp and fed to one of the library's
// audio streams at the music volume. Silent and idle when the sound layer is stopped, when
// no module is loaded and at volume 0.
#pragma once

#include <cstdint>

// 1 once the library's sound system runs: the sound layer sets it as it starts and stops
// the library's sound; the player renders only while it is set.
extern int k7ss_initialized;
extern int k7ss_music_volume; // music volume 0..100
extern int k7ss_mod_file;     // 1 while a module is loaded, 0 for none
extern int k7ss_num_patterns; // patterns of the loaded module, 0 for none

// Starts the named module from its beginning, looping. Returns 1 when the song is loaded (it
// is heard unless the music volume is 0); 0, playing nothing, when the module is missing or
// unreadable, or when the sound layer is stopped or has no sound card (nothing is loaded then).
int k7ss_play_mod(const char *filename);
// Stops the music and releases the module; harmless when nothing plays.
void k7ss_stop_mod();
// Sets the music volume 0..100; at 0 the stream stops and nothing is rendered.
void k7ss_set_music_volume(int volume);
// Jumps to the given position of the song's order list; ignored past its end.
void k7ss_set_music_pattern(int pattern);

// The player without an output, for tests and benchmarks: loads a module from a file or
// from bytes (1 on success), and renders `frames` stereo frames of signed 16-bit samples
// at the music volume and the given rate. Renders silence and returns 0 when nothing is
// loaded.
int k7ss_load_music(const char *filename);
int k7ss_load_music_bytes(const void *data, long size);
int k7ss_render_music(int16_t *out, int frames);
// How long the loaded song plays before it loops, in milliseconds; 0 when none is loaded.
int k7ss_music_length_ms();
extern int k7ss_music_rate; // rate the module is rendered at, in Hz

// Stops the music and frees the player; the layer calls it before the library's sound stops.
void k7ss_release_music();

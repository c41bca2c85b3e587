// gen_sounds.h -- the synthesiser of every sound the game ships: front-end sounds, the logo
// chime and the eleven playfield sounds of a theme.
#pragma once

#include <allegro.h>

constexpr int GEN_SOUND_RATE = 22050;

// One of the front-end sounds by its data-file object name ("menu_sound", ..., "logo_sound");
// a new 8-bit mono sample, or null for an unknown name.
SAMPLE *make_front_sound(const char *name);

// Playfield sound `index` (0 drop .. 10 attack, in the theme's field order) in a theme's
// voice: 0 and 2 are tones (2 higher, with square leads), 1 the cavern's water and stone.
SAMPLE *make_theme_sound(int index, int voice);

// Names of the front-end sound objects, in the data file's table order, logo last.
extern const char *const front_sound_names[12];

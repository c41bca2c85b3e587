// sound.h -- the sound-effect layer over the library's mixer: start and stop, volume,
// loading and playing effects at a pan position; the music player comes with it.
// A null sample means "no sound": playing, saving or freeing it does nothing.
#pragma once

#include <allegro.h>

#include "sound/music.h"

extern int k7ss_sound_volume;     // effects volume 0..100
extern int k7ss_sound_on;         // 0 silences k7ss_play_sound
extern int k7ss_effects_channels; // 0 or less silences k7ss_play_sound
extern int k7ss_effects_channel;  // cycling counter advanced by each effect played

// Pan positions of the game sounds (0 left .. 255 right), indexed by stereo_mode * 2 +
// player: mono, stereo, reverse stereo. Start-up fills them when sound is on; all zero else.
extern int gm_panning[6];

// Called with every effect that k7ss_play_sound really plays; null by default.
// Lets a test hear what the rules play without a sound card.
extern void (*k7ss_play_observer)(SAMPLE *sample, int pan, int frequency);

// Starts the library's sound mixing at `rate` Hz (the Sound Quality setting; 0 or less
// keeps the library's 44100); 1 on success or when already running.
int k7ss_init(int rate, int stereo_mode);
void k7ss_exit();
void k7ss_set_effects_channels(int n);
void k7ss_enable_effects();
void k7ss_disable_effects();
void k7ss_set_sound_volume(int volume);
SAMPLE *k7ss_load_wav_fp(PACKFILE *f);
SAMPLE *k7ss_load_wav_fn(const char *filename);
void k7ss_save_wav_fp(SAMPLE *sample, PACKFILE *f);
void k7ss_save_wav_fn(SAMPLE *sample, const char *filename);
void k7ss_free_wav(SAMPLE *sample);
void k7ss_play_sound(SAMPLE *sample, int pan, int frequency);
void k7ss_play_sound_ex(SAMPLE *sample, int unused1, int unused2, int pan, int frequency);
void k7ss_play_sound_reserved(SAMPLE *sample, int channel, int pan, int frequency);
int k7ss_place_sound(int value, int scale);

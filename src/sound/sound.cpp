// sound.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "sound/sound.h"

int k7ss_initialized{};
int k7ss_sound_volume{};
int k7ss_sound_on{};
int k7ss_music_on{};
int k7ss_effects_channels{};
int k7ss_effects_channel{};
int k7ss_reserved_channels{};
int k7ss_channel_mode{};
int k7ss_mod_file{};
int k7ss_num_patterns{};
void (*k7ss_play_observer)(SAMPLE *sample, int pan, int frequency){};
int k7ss_init(int rate, int stereo_mode) { return {}; }
void k7ss_exit() { }
void k7ss_set_effects_channels(int n) { }
void k7ss_set_reserved_channels(int n) { }
void k7ss_enable_effects() { }
void k7ss_disable_effects() { }
void k7ss_enable_music() { }
void k7ss_disable_music() { }
void k7ss_set_sound_volume(int volume) { }
int k7ss_play_mod(const char *filename) { return {}; }
void k7ss_stop_mod() { }
void k7ss_set_music_volume(int volume) { }
void k7ss_set_music_pattern(int pattern) { }
SAMPLE * k7ss_load_wav_fp(PACKFILE *f) { return {}; }
SAMPLE * k7ss_load_wav_fn(const char *filename) { return {}; }
void k7ss_save_wav_fp(SAMPLE *sample, PACKFILE *f) { }
void k7ss_save_wav_fn(SAMPLE *sample, const char *filename) { }
void k7ss_free_wav(SAMPLE *sample) { }
void k7ss_play_sound(SAMPLE *sample, int pan, int frequency) { }
void k7ss_play_sound_ex(SAMPLE *sample, int unused1, int unused2, int pan, int frequency) { }
void k7ss_play_sound_reserved(SAMPLE *sample, int channel, int pan, int frequency) { }
int k7ss_place_sound(int value, int scale) { return {}; }

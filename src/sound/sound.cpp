// sound.cpp -- the sound-effect layer: starting the library's sound, volume, loading and playing effects.
#include "sound/sound.h"

#include <cstdio>
#include <cstdlib>

#include "sound/alsa_quiet.h"
#include "sound/wav.h"

int k7ss_sound_volume = 100;
int k7ss_sound_on = 1;
int k7ss_effects_channels = 4;
int k7ss_effects_channel = 0;
int gm_panning[6]{};
void (*k7ss_play_observer)(SAMPLE *sample, int pan, int frequency) = nullptr;

namespace {

// Effects always play at their recorded rate: the callers' 22050 (screens) and -1 (playfield)
// both mean "as recorded", which the library spells as the relative frequency 1000.
constexpr int recorded_rate = 1000;
constexpr int full_master_volume = 255;

int library_volume() { return static_cast<int>(k7ss_sound_volume * 2.5); }

} // namespace

// The stereo mode is not given to the library: game sounds follow it through their pan
// positions (gm_panning).
int k7ss_init(int rate, int stereo_mode)
{
    (void)stereo_mode;
    if (k7ss_initialized == 1)
        return 1;
    reserve_voices(32, 0);
    // The library's drivers mix at the configured "sound_freq", 44100 Hz unless told
    // otherwise. An override asks for the rate without touching a player's allegro.cfg.
    if (rate > 0) {
        char config[64];
        const int length = std::snprintf(config, sizeof config, "[sound]\nsound_freq = %d\n", rate);
        override_config_data(config, length);
    }
    k7ss_quiet_probe_begin();
    int failed = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    k7ss_quiet_probe_end(failed == 0 && digi_card != DIGI_NONE);
    if (failed != 0) {
        k7ss_initialized = 0;
        return 0;
    }
    // The library's master volume stays full: each effect is played at the effects volume
    // and the music is rendered at the music volume, so neither scales the other (a master
    // at the effects volume would silence the music of a player who turned effects off).
    set_volume(full_master_volume, 0);
    // A program that ends without k7ss_exit must still stop the music's timer before the
    // library's own exit handler (registered earlier, so run later) removes the sound.
    static bool exit_hook_added = false;
    if (!exit_hook_added)
        exit_hook_added = std::atexit(k7ss_release_music) == 0;
    k7ss_effects_channel = 0;
    k7ss_initialized = 1;
    return 1;
}

void k7ss_exit()
{
    if (!k7ss_initialized)
        return;
    k7ss_release_music();
    remove_sound();
    k7ss_initialized = 0;
}

void k7ss_set_effects_channels(int n)
{
    k7ss_effects_channels = n;
    k7ss_effects_channel = 0;
}

void k7ss_enable_effects() { k7ss_sound_on = 1; }
void k7ss_disable_effects() { k7ss_sound_on = 0; }
void k7ss_set_sound_volume(int volume) { k7ss_sound_volume = volume; }

// While the layer is stopped nothing is read, so a theme's trailing sounds stay unread.
SAMPLE *k7ss_load_wav_fp(PACKFILE *f) { return k7ss_initialized ? wz_load_wav_fp(f) : nullptr; }

SAMPLE *k7ss_load_wav_fn(const char *filename)
{
    return k7ss_initialized ? wz_load_wav(filename) : nullptr;
}

void k7ss_save_wav_fp(SAMPLE *sample, PACKFILE *f)
{
    if (sample)
        wz_save_wav_fp(f, sample);
}

void k7ss_save_wav_fn(SAMPLE *sample, const char *filename)
{
    if (sample)
        wz_save_wav(filename, sample);
}

void k7ss_free_wav(SAMPLE *sample)
{
    if (sample)
        destroy_sample(sample);
}

// Fire and forget: the library picks the voice; the channel counter only cycles.
void k7ss_play_sound(SAMPLE *sample, int pan, int frequency)
{
    if (!sample || !k7ss_initialized || !k7ss_sound_on || k7ss_effects_channels <= 0)
        return;
    play_sample(sample, library_volume(), pan, recorded_rate, 0);
    if (k7ss_play_observer)
        k7ss_play_observer(sample, pan, frequency);
    if (++k7ss_effects_channel >= k7ss_effects_channels)
        k7ss_effects_channel = 0;
}

void k7ss_play_sound_ex(SAMPLE *sample, int unused1, int unused2, int pan, int frequency)
{
    (void)unused1;
    (void)unused2;
    k7ss_play_sound(sample, pan, frequency);
}

void k7ss_play_sound_reserved(SAMPLE *sample, int channel, int pan, int frequency)
{
    (void)channel;
    k7ss_play_sound(sample, pan, frequency);
}

int k7ss_place_sound(int value, int scale)
{
    float r = value * (scale / 256.0f);
    if (r < 0)
        return 0;
    if (r > 255)
        return 255;
    return static_cast<int>(r);
}

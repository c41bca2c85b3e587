// audio_test.cpp -- proof that effects and music really reach the sound output: ALSA's
// default device is routed into a file, an effect or a song is played through the sound
// layer, and the file must hold sound; with no effect channels, or at music volume 0, the
// same play must leave it silent, and a song whose volume comes back from 0 is heard again;
// and the output runs at the mixing rate the Sound Quality setting asks for.
// Usage: audio_test [music GAME_DIR | rates]. Needs an X display (the library's start-up opens one)
// and exits 0 on success.
#include <allegro.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/sound.h"
#include "store/config.h"

namespace {

std::string capture_file;

// Routes ALSA's default PCM into capture_file through a HOME of the test's own.
bool route_default_pcm_to_file(const char *format)
{
    char pattern[] = "/tmp/gm_audio_test_XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    std::string home = pattern;
    capture_file = home + "/out.raw";
    FILE *f = fopen((home + "/.asoundrc").c_str(), "w");
    if (!f)
        return false;
    fprintf(f, "pcm.!default { type file; slave.pcm \"null\"; file \"%s\"; format \"%s\" }\n",
            capture_file.c_str(), format);
    fclose(f);
    return setenv("HOME", home.c_str(), 1) == 0;
}

// A loud square wave of a third of a second.
SAMPLE *make_beep()
{
    const int length = 22050 / 3;
    SAMPLE *s = create_sample(8, 0, 22050, length);
    unsigned char *d = static_cast<unsigned char *>(s->data);
    for (int i = 0; i < length; i++)
        d[i] = (i / 25) % 2 ? 230 : 26;
    return s;
}

// Counts 16-bit words of the captured output that are not silence (0x8000), allowing for
// a little rounding noise.
long loud_words(long *total)
{
    *total = 0;
    FILE *f = fopen(capture_file.c_str(), "rb");
    if (!f)
        return -1;
    long loud = 0;
    int lo, hi;
    while ((lo = fgetc(f)) != EOF && (hi = fgetc(f)) != EOF) {
        int value = (lo | (hi << 8)) - 0x8000;
        if (value > 256 || value < -256)
            loud++;
        ++*total;
    }
    fclose(f);
    return loud;
}

// Starts the layer, plays the beep once with the given number of effect channels, lets the
// mixer run and stops; returns the loud words captured.
long play_and_capture(SAMPLE *beep, int channels, long *total)
{
    remove(capture_file.c_str());
    if (!k7ss_init(22050, 0))
        return -2;
    k7ss_set_effects_channels(channels);
    k7ss_play_sound(beep, 128, 22050);
    rest(700);
    k7ss_exit();
    return loud_words(total);
}

// Starts the layer, plays the song at the given music volume for a second and stops; with
// a raised volume, the song starts at volume 0 and the volume goes up to it once it runs,
// as the Audio menu does. Effects are switched to volume 0 first: the music must not follow
// them.
long play_song_and_capture(const std::string &song, int volume, long *total, bool raised = false)
{
    remove(capture_file.c_str());
    k7ss_set_sound_volume(0);
    if (!k7ss_init(22050, 0))
        return -2;
    k7ss_set_music_volume(raised ? 0 : volume);
    if (!k7ss_play_mod(song.c_str())) {
        k7ss_exit();
        return -3; // the song did not load
    }
    if (raised)
        k7ss_set_music_volume(volume);
    rest(1000);
    k7ss_exit();
    return loud_words(total);
}

int check_music(const std::string &game_dir)
{
    const std::string song = game_dir + "/gm.dat#menu_music";
    if (!k7ss_init(22050, 0))
        return 1;
    const int missing = k7ss_play_mod((game_dir + "/no_such_song.xm").c_str());
    k7ss_exit();
    if (missing != 0) {
        fprintf(stderr, "a missing song was reported as playing\n");
        return 1;
    }
    long total = 0;
    long loud = play_song_and_capture(song, 100, &total);
    printf("music at volume 100: %ld of %ld words loud\n", loud, total);
    if (loud < total / 10) {
        fprintf(stderr, "the song did not reach the output (%ld)\n", loud);
        return 1;
    }
    long silent_total = 0;
    long stray = play_song_and_capture(song, 0, &silent_total);
    printf("music at volume 0: %ld of %ld words loud\n", stray, silent_total);
    if (stray != 0 || silent_total == 0) {
        fprintf(stderr, "the output was not silent, or nothing was captured\n");
        return 1;
    }
    long back_total = 0;
    long back = play_song_and_capture(song, 100, &back_total, true);
    printf("music raised from volume 0 to 100: %ld of %ld words loud\n", back, back_total);
    if (back < back_total / 10) {
        fprintf(stderr, "the song stayed silent after its volume came back (%ld)\n", back);
        return 1;
    }
    return 0;
}

// The sample rate in the header of the captured WAV file; 0 when there is none.
long captured_rate()
{
    FILE *f = fopen(capture_file.c_str(), "rb");
    if (!f)
        return 0;
    unsigned char header[28] = {};
    const size_t got = fread(header, 1, sizeof header, f);
    fclose(f);
    if (got < sizeof header)
        return 0;
    return header[24] | header[25] << 8 | header[26] << 16 | static_cast<long>(header[27]) << 24;
}

// Every Sound Quality rate, from the settings' own chart, reaches the output device.
int check_rates(SAMPLE *beep)
{
    int failures = 0;
    for (int rate : sound_quality_chart) {
        remove(capture_file.c_str());
        if (!k7ss_init(rate, 0))
            return 1;
        k7ss_play_sound(beep, 128, 22050);
        rest(300);
        k7ss_exit();
        const long got = captured_rate();
        printf("Sound Quality %d Hz: the output runs at %ld Hz\n", rate, got);
        failures += got != rate;
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool rates = argc == 2 && std::string(argv[1]) == "rates";
    if (!route_default_pcm_to_file(rates ? "wav" : "raw")) {
        fprintf(stderr, "cannot prepare the capture HOME\n");
        return 1;
    }
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        fprintf(stderr, "the library did not start (is DISPLAY set?)\n");
        return 1;
    }
    install_timer();
    if (argc == 3 && std::string(argv[1]) == "music") {
        const int status = check_music(argv[2]);
        allegro_exit();
        return status;
    }
    SAMPLE *beep = make_beep();
    if (rates) {
        const int status = check_rates(beep);
        allegro_exit();
        return status;
    }
    // The beep is built in memory; the layer reads the samples it is given.
    long total = 0;
    long loud = play_and_capture(beep, 4, &total);
    printf("with 4 effect channels: %ld of %ld words loud\n", loud, total);
    if (loud <= 0) {
        fprintf(stderr, "no sound reached the output (%ld)\n", loud);
        return 1;
    }
    long silent_total = 0;
    long stray = play_and_capture(beep, 0, &silent_total);
    printf("with no effect channels: %ld of %ld words loud\n", stray, silent_total);
    if (stray != 0 || silent_total == 0) {
        fprintf(stderr, "the output was not silent, or nothing was captured\n");
        return 1;
    }
    destroy_sample(beep);
    allegro_exit();
    std::string home = getenv("HOME");
    remove(capture_file.c_str());
    remove((home + "/.asoundrc").c_str());
    rmdir(home.c_str());
    return 0;
}
END_OF_MAIN()

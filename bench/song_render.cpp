// song_render.cpp -- renders a shipped song through the game's music player into a 16-bit
// stereo WAV file at 44.1 kHz, for bench/song_bass.sh to measure.
// Usage: gemlorn_song_render SONG SECONDS OUT.wav (SONG as the game names it, "gm.xm" or
// "gm.dat#menu_music", from the current folder).
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound/music.h"

namespace {

void put32(FILE *f, unsigned v)
{
    for (int i = 0; i < 4; i++)
        std::fputc((v >> (8 * i)) & 255, f);
}
void put16(FILE *f, unsigned v)
{
    for (int i = 0; i < 2; i++)
        std::fputc((v >> (8 * i)) & 255, f);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "usage: gemlorn_song_render SONG SECONDS OUT.wav\n");
        return 2;
    }
    constexpr int rate = 44100, fragment = 2048;
    k7ss_music_rate = rate;
    if (!k7ss_load_music(argv[1])) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    const long frames = std::atol(argv[2]) * rate / fragment * fragment;
    FILE *f = std::fopen(argv[3], "wb");
    if (!f)
        return 1;
    std::fwrite("RIFF", 1, 4, f);
    put32(f, static_cast<unsigned>(36 + frames * 4));
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, rate);
    put32(f, rate * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, static_cast<unsigned>(frames * 4));
    std::vector<int16_t> out(2 * fragment);
    for (long done = 0; done < frames; done += fragment) {
        k7ss_render_music(out.data(), fragment);
        for (int16_t v : out)
            put16(f, static_cast<uint16_t>(v));
    }
    k7ss_stop_mod();
    return std::fclose(f) == 0 ? 0 : 1;
}
END_OF_MAIN()

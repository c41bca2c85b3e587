// music_fuzz.cpp -- fuzz target of the music player's module loader: whatever loads must
// also render without fault.
#include "fuzz_support.h"

#include "sound/music.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    // The shipped songs are the seeds; with none to hand, an empty file stands in.
    fuzz::write_seed_if_asked("seed_song.xm", [](const char *path) {
        FILE *f = fopen(path, "wb");
        if (f) fclose(f);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (k7ss_load_music_bytes(data, static_cast<long>(size))) {
        int16_t frames[2 * 1024];
        for (int i = 0; i < 4; i++) k7ss_render_music(frames, 1024);
        k7ss_stop_mod();
    }
    return 0;
}

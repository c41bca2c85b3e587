// wav_fuzz.cpp -- fuzz target of the WAV reader.
#include "fuzz_support.h"

#include "sound/wav.h"

// Reads a sample from the input bytes and, when one comes back, walks its data up to the length it
// claims.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed_sound.wav", [](const char *path) {
        SAMPLE *s = create_sample(8, 0, 11025, 64);
        // A rising ramp from 0 to 252, so each value fits in a byte.
        for (int i = 0; i < 64; i++)
            static_cast<unsigned char *>(s->data)[i] = i * 4;
        wz_save_wav(path, s);
        destroy_sample(s);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::with_stream(data, size, [](PACKFILE *f) {
        SAMPLE *s = wz_load_wav_fp(f);
        if (s) {
            // Touch every byte the sample claims to hold.
            volatile unsigned sum = 0;
            // The volatile sum keeps the compiler from dropping these reads, whose result is not
            // otherwise used.
            for (unsigned long i = 0; i < s->len; i++)
                sum = sum + static_cast<unsigned char *>(s->data)[i];
            destroy_sample(s);
        }
    });
    return 0;
}

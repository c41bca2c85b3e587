// wav.h -- reader and writer of the small WAV subset the game uses: uncompressed mono
// data whose "fmt " chunk is followed at once by its "data" chunk.
#pragma once

#include <allegro.h>

// A new 8-bit mono sample from the stream, or null when the data is not accepted.
SAMPLE *wz_load_wav_fp(PACKFILE *f);
SAMPLE *wz_load_wav(const char *filename);
// Writes a 44-byte header and the sample's bytes; 1.
int wz_save_wav_fp(PACKFILE *f, SAMPLE *s);
// 1 on success, 0 when the file cannot be opened.
int wz_save_wav(const char *filename, SAMPLE *s);

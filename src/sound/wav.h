// wav.h -- reader and writer of the small WAV subset the game uses: uncompressed mono
// data whose "fmt " chunk is followed at once by its "data" chunk.
#pragma once

#include <allegro.h>

// A new 8-bit mono sample from the stream, or null when the data is not accepted.
SAMPLE *wz_load_wav_fp(PACKFILE *f);
SAMPLE *wz_load_wav(const char *filename);
// Writes a 44-byte header and the sample's bytes; 1, or 0 once the stream reports a failed write.
int wz_save_wav_fp(PACKFILE *f, SAMPLE *s);
// 1 when the whole sound reached the file; 0 when it cannot be opened or a write failed.
int wz_save_wav(const char *filename, SAMPLE *s);

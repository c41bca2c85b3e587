// wav.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "sound/wav.h"

SAMPLE * wz_load_wav_fp(PACKFILE *f) { return {}; }
SAMPLE * wz_load_wav(const char *filename) { return {}; }
int wz_save_wav_fp(PACKFILE *f, SAMPLE *s) { return {}; }
int wz_save_wav(const char *filename, SAMPLE *s) { return {}; }

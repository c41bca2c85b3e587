// saved_file.cpp -- closing a written file and checking that all of it arrived.
#include "store/saved_file.h"

int gm_close_saved_file(PACKFILE *f, const char *filename, long length)
{
    const bool written = pack_ferror(f) == 0;
    const bool closed = pack_fclose(f) == 0;
    return written && closed && static_cast<long>(file_size_ex(filename)) == length;
}

// saved_file.cpp -- closing a written file and checking that all of it arrived, and
// replacing a file only by a whole one.
#include "store/saved_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Pushes a written file to the disk before it replaces the old one.
bool sync_file(const char *path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

} // namespace

int gm_close_saved_file(PACKFILE *f, const char *filename, long length)
{
    const bool written = pack_ferror(f) == 0;
    const bool closed = pack_fclose(f) == 0;
    return written && closed && static_cast<long>(file_size_ex(filename)) == length;
}

int gm_replace_file(const char *filename, long length,
                    const std::function<void(PACKFILE *f)> &write)
{
    const std::string temporary = std::string(filename) + ".tmp";
    PACKFILE *f = pack_fopen(temporary.c_str(), F_WRITE);
    if (!f)
        return 0;
    write(f);
    if (!gm_close_saved_file(f, temporary.c_str(), length) || !sync_file(temporary.c_str()) ||
        std::rename(temporary.c_str(), filename) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}

// saved_file.h -- writing the program's own files so that a failed write is reported, which
// the library's own close does not do, and so that a file is replaced only by a whole one.
#pragma once

#include <allegro.h>

#include <functional>

// Closes f, opened by name with mode "w", after `length` bytes were written to it. 1 only
// when no write failed and the file holds those bytes: the library keeps the last few
// thousand bytes in a buffer and its close does not report that they could not be written
// (a full disk), so a short file is caught by its length.
int gm_close_saved_file(PACKFILE *f, const char *filename, long length);

// Writes the file by way of a temporary beside it (the name and ".tmp"), which replaces it
// only once it is whole on the disk: a crash, a full disk or a refused rename leaves the old
// file as it was and no temporary. `write` puts the file's `length` bytes. 1 on success.
int gm_replace_file(const char *filename, long length,
                    const std::function<void(PACKFILE *f)> &write);

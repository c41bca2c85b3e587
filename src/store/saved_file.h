// saved_file.h -- closing a file the program has written and telling whether all of it
// reached the file, which the library's own close does not.
#pragma once

#include <allegro.h>

// Closes f, opened by name with mode "w", after `length` bytes were written to it. 1 only
// when no write failed and the file holds those bytes: the library keeps the last few
// thousand bytes in a buffer and its close does not report that they could not be written
// (a full disk), so a short file is caught by its length.
int gm_close_saved_file(PACKFILE *f, const char *filename, long length);

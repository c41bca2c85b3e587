// saved_file.h -- the files the player keeps or names (settings, scores, themes): opened for
// reading only when they are plain files, without ever waiting on a pipe, and written so that
// a failed write is reported, which the library's own close does not do, and so that a file
// is replaced only by a whole one.
#pragma once

#include <allegro.h>

#include <functional>

// Closes f, opened by name with mode "w", after `length` bytes were written to it. 1 only
// when no write failed and the file holds those bytes: the library keeps the last few
// thousand bytes in a buffer and its close does not report that they could not be written
// (a full disk), so a short file is caught by its length.
int gm_close_saved_file(PACKFILE *f, const char *filename, long length);

// What became of opening a player's file for reading.
enum GM_OPENED_FILE {
    GM_FILE_OPENED,     // a plain file (or a link to one), open for reading
    GM_FILE_MISSING,    // nothing of that name: the defaults stand and a save may make it
    GM_FILE_UNREADABLE, // something is there that cannot be read (no permission, a pipe, a
                        // folder, a device, a loop of links): it is never replaced by this run
};

// Opens a file by its plain path (a "#" is part of the name, not a data-file object) for
// reading through the library's packed-file calls, or returns null. Never blocks: a pipe or
// device in its place is refused at once, as is anything but a regular file. Sets *opened
// when it is given.
PACKFILE *gm_open_player_file(const char *filename, GM_OPENED_FILE *opened = nullptr);

// Writes the file by way of a temporary of a new, unique name beside it (the name, ".tmp-"
// and six random characters), created so that it can never be a file or a link already
// there; once the temporary is whole on the disk it is renamed over the file, and the folder
// is synced. A crash, a full disk or a refused rename leaves the old file as it was. `write`
// puts the file's `length` bytes. 1 on success; on failure gm_save_failure() tells why.
// A file that gm_open_player_file found there but could not read is never replaced.
int gm_replace_file(const char *filename, long length,
                    const std::function<void(PACKFILE *f)> &write);

// Why the last gm_replace_file that failed did so, as a player can read it: the file's
// path and the system's reason ("gm.hs: No space left on device").
const char *gm_save_failure();

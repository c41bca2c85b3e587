// pcx_reader.h -- a strict reader of the 8-bit PCX pictures in a player's theme folder.
#pragma once

#include <allegro.h>

#include <string>

// Pictures come from a player's folder, so they are decoded here rather than by the
// library's reader, which trusts the header's sizes (a damaged header makes it write
// outside its bitmap) and reads on past the end of a short file. Accepted is what the
// tool writes: 8 bits, one plane, run-length coded, the palette in the last 769 bytes.
// Returns a new w x h bitmap, filling pal when it is given (the palette is then required);
// null with the reason in `error` for anything else.
BITMAP *read_pcx8(const std::string &path, int w, int h, RGB *pal, std::string &error);

// png_writer.h -- writes true-colour pictures with transparency as PNG files, for the icons
// that desktops show; the library itself writes no PNG.
#pragma once

#include <cstdint>
#include <vector>

// Writes a w x h picture given as rows of R, G, B, A bytes, top row first. The picture data is
// stored uncompressed (a valid zlib stream of stored blocks), so no compression library is
// needed. Returns true when the whole file was written.
bool write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba);

// icon_files.h -- writes the drawn icon in the forms a desktop and the window take: PNG files
// through libpng, and the XPM rows the library gives the game's window as its icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a w x h picture given as rows of R, G, B, A bytes, top row first, as a compressed
// PNG with transparency. Returns true when the whole file was written.
bool write_icon_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba);

// Writes the picture as C++ source of an XPM array named `name` (pixels under half opacity
// transparent), for the program to compile in. Returns true when the whole file was written.
bool write_icon_xpm(const char *path, const char *name, int w, int h,
                    const std::vector<uint8_t> &rgba);

// Writes text (the scalable icon) to a file. Returns true when the whole file was written.
bool write_text_file(const char *path, const std::string &text);

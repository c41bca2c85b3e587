// gen_icon.h -- the game's icon: three lit gems, as they fall in a stack, on a dark plate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The icon sizes desktops ask for, in pixels.
constexpr int icon_sizes[6] = {16, 32, 48, 64, 128, 256};
// The size of the icon the game's window carries.
constexpr int window_icon_size = 48;

// Draws the icon size x size pixels, as rows of R, G, B, A bytes; the corners are transparent.
std::vector<uint8_t> draw_icon(int size);

// The same icon as a scalable picture: the text of an SVG file.
std::string draw_icon_svg();

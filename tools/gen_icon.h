// gen_icon.h -- the game's icon: three lit gems, as they fall in a stack, on a dark plate.
#pragma once

#include <cstdint>
#include <vector>

// The icon sizes desktops ask for, in pixels.
constexpr int icon_sizes[5] = {32, 48, 64, 128, 256};

// Draws the icon size x size pixels, as rows of R, G, B, A bytes; the corners are transparent.
std::vector<uint8_t> draw_icon(int size);

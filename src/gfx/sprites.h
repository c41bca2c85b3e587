// sprites.h -- masked drawing of 8-bit pictures (colour 0 transparent), plain and scaled,
// fast on the memory bitmaps every screen is drawn into. Scaled copies are kept between
// frames, so a flying block is a masked copy of a ready-made picture rather than a fresh
// stretch. What they draw is exactly what the library's draw_sprite and stretch_sprite draw.
#pragma once

#include <allegro.h>

// Draws the picture at (x, y) on the target, colour 0 transparent.
void draw_masked(BITMAP *target, BITMAP *picture, int x, int y);
// Draws the image scaled to size x size at (x, y) on the target, colour 0 transparent.
void draw_masked_scaled(BITMAP *target, BITMAP *image, int x, int y, int size);
// Frees every scaled copy (they are made again on demand). Called whenever the pictures
// they were made from may be released or replaced: at a game's start and when a theme goes.
void release_scaled_sprites();

// sprites.h -- masked drawing of 8-bit pictures (colour 0 transparent), plain and scaled,
// and whole-frame copies, fast on the memory bitmaps every screen is drawn into. Pictures that stay unchanged, and
// scaled copies of them, are kept between frames as rows whose opaque pixels are copied
// without reading the target. What they draw is exactly what the library's draw_sprite and
// stretch_sprite draw.
#pragma once

#include <allegro.h>

// Draws the picture at (x, y) on the target, colour 0 transparent.
void draw_masked(BITMAP *target, BITMAP *picture, int x, int y);
// The same for a picture that stays unchanged until release_scaled_sprites() (a theme's
// cells and empty well): it is kept as opaque spans from the first call on.
void draw_kept(BITMAP *target, BITMAP *picture, int x, int y);
// Draws the image scaled to size x size at (x, y) on the target, colour 0 transparent. The
// image must stay unchanged until release_scaled_sprites(), as draw_kept's.
void draw_masked_scaled(BITMAP *target, BITMAP *image, int x, int y, int size);
// Copies the source's top-left w x h to the target's top-left, exactly as the library's
// blit(source, target, 0, 0, 0, 0, w, h) does; row by row for 8-bit memory bitmaps, where
// that is about twice as fast as the library. For whole frames (a game's background).
void copy_frame(BITMAP *target, BITMAP *source, int w, int h);
// Frees every kept picture and scaled copy (they are made again on demand). Called whenever
// the pictures they were made from may be released or replaced: at a game's start and when
// a theme goes.
void release_scaled_sprites();
// How many times release_scaled_sprites() has run: a picture made from the kept pictures
// (a well's cells) is good only while this stays the same.
long kept_pictures_released();

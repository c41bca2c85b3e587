// transitions.h -- blocking screen changes over one 320 x 240 work bitmap: the picture
// splits in two sliding halves, or dissolves into (and sharpens from) growing squares.
#pragma once

#include <allegro.h>

#include <vector>

extern BITMAP *gef_screen; // the work bitmap; its size is the area every transition covers

void gef_init(int w, int h);
void gef_exit();
void gef_split_out_horizontal(BITMAP *source);
void gef_split_out_horizontal_b(BITMAP *source);
void gef_split_in_horizontal(BITMAP *source);
void gef_split_out_vertical(BITMAP *source);
void gef_split_in_vertical(BITMAP *source);
void gef_pixelize_out(BITMAP *source);
void gef_pixelize_in(BITMAP *source);
void gef_stretch_pixel(BITMAP *bitmap, int x, int y, int n);

// The offsets of a split's successive frames for halves travelling d pixels: fast at first,
// slowing to one pixel a frame, ending short of d. Empty when d is 0 or less.
std::vector<int> gef_split_offsets(int d);

// transitions.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "gfx/transitions.h"

BITMAP *gef_screen{};
void gef_init(int w, int h) { }
void gef_exit() { }
void gef_split_out_horizontal(BITMAP *source) { }
void gef_split_out_horizontal_b(BITMAP *source) { }
void gef_split_in_horizontal(BITMAP *source) { }
void gef_split_out_vertical(BITMAP *source) { }
void gef_split_in_vertical(BITMAP *source) { }
void gef_pixelize_out(BITMAP *source) { }
void gef_pixelize_in(BITMAP *source) { }
void gef_stretch_pixel(BITMAP *bitmap, int x, int y, int n) { }

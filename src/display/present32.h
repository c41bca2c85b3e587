// present32.h -- presenting a doubled 8-bit frame in a 32-bit true-colour window: each
// pixel converted once through a table of the palette in force and written 2 x 2 into the
// window's image, beside the doubled 8-bit picture the library keeps of its screen.
#pragma once

#include <allegro.h>

// Presents the 8-bit memory bitmap doubled at (x, y) of the display, exactly as the
// library's blit of the doubled bitmap would show it. Returns false, having done nothing,
// when this display or placement cannot be presented so (the caller then goes the
// library's way): another driver or colour format, or a doubled picture not wholly on it.
bool gm_present_doubled_32(BITMAP *frame, int x, int y);

// gen_fonts.h -- builds the game's bitmap fonts from the library's 8 x 8 glyph shapes.
#pragma once

#include "art.h"
#include "gfx/font.h"

// Fills font with 256 glyphs of w x h (all allocated, codes outside 32..126 blank), each
// character drawn in the style with its cell corner at (ox, oy).
void build_font(ZELFONT *font, int w, int h, const TEXT_STYLE &style, int ox, int oy);

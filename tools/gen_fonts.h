// gen_fonts.h -- builds the game's bitmap fonts: the small one from the library's 8 x 8 glyph
// shapes, the big menu fonts from glyphs widened to keep their counters open.
#pragma once

#include <vector>

#include "art.h"
#include "bitmap/font.h"

// Fills font with 256 glyphs of w x h (all allocated, codes outside 32..126 blank), each
// character drawn in the style with its cell corner at (ox, oy).
void build_font(ZELFONT *font, int w, int h, const TEXT_STYLE &style, int ox, int oy);

// Ink of character c in a big menu font: a mask of `*w` columns (at most 10) and 8 rows,
// 1 for ink. Strokes are two pixels wide and every gap inside a glyph stays open.
std::vector<uint8_t> big_glyph(int c, int *w);

// A 12 x 12 menu font of big glyphs in the style (its scale and bold are not used), each
// glyph centred in its cell.
void build_big_font(ZELFONT *font, const TEXT_STYLE &style);

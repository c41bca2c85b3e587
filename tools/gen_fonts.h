// gen_fonts.h -- builds the game's bitmap fonts: the small one from the library's 8 x 8 glyph
// shapes, the big menu fonts from glyphs of their own drawn for a 12 x 12 cell.
#pragma once

#include <vector>

#include "art.h"
#include "bitmap/font.h"

// Size of a big glyph's ink: capitals take the top eight rows, descenders the last two.
constexpr int BIG_GLYPH_COLUMNS = 10;
constexpr int BIG_GLYPH_ROWS = 10;

// Fills font with 256 glyphs of w x h (all allocated, codes outside 32..126 blank), each
// character drawn in the style with its cell corner at (ox, oy).
void build_font(ZELFONT *font, int w, int h, const TEXT_STYLE &style, int ox, int oy);

// Ink of character c in a big menu font: BIG_GLYPH_COLUMNS x BIG_GLYPH_ROWS cells, row by
// row, 1 for ink; all 0 for a character without a glyph (space, codes outside 33..126).
std::vector<uint8_t> big_glyph(int c);

// A 12 x 12 menu font of big glyphs in the style (its scale and bold are not used), the
// ink one pixel in from the cell's top and left, so the outline fits the cell. A glyph
// without a descender leaves the cell's last two rows blank.
void build_big_font(ZELFONT *font, const TEXT_STYLE &style);

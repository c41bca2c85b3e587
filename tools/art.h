// art.h -- the generator's drawing kit: palette ramps, lit shapes and outlined text built on
// the library's 8 x 8 font, shared by every picture the build makes.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

// A run of palette entries from dark to light; shade 0..n-1.
struct RAMP {
    int first;
    int count;
    int at(float t) const; // t 0..1 mapped onto the ramp, clamped
};

// Fills entries first..first+count-1 with a blend from (r0,g0,b0) to (r1,g1,b1), 0..63 each.
RAMP set_ramp(PALETTE pal, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1);
void set_entry(PALETTE pal, int index, int r, int g, int b);

// Gem outlines, one per colour so the gems differ by shape as well as colour.
enum GEM_SHAPE { SHAPE_ROUND, SHAPE_TRIANGLE, SHAPE_DIAMOND, SHAPE_SQUARE, SHAPE_HEXAGON };

// Signed distance (in cell units, negative inside) of point (u, v) in -1..1 to the shape.
float shape_distance(GEM_SHAPE shape, float u, float v);

// Draws a lit, faceted gem of the given shape filling a size x size cell at (x, y): the ramp
// gives its body, rim the edge colour. Pixels outside the shape are left alone.
void draw_gem(BITMAP *dst, int x, int y, int size, GEM_SHAPE shape, RAMP body, int rim);

// Draws a polished stone instead: a smooth dome with a speckled grain and a soft highlight,
// no facets. `seed` varies the grain.
void draw_cabochon(BITMAP *dst, int x, int y, int size, GEM_SHAPE shape, RAMP body, int rim,
                   int seed);

// The 8 x 8 library glyph of character c as 64 on/off cells, row by row.
std::vector<uint8_t> library_glyph(int c);

// Text style: glyphs scaled by `scale`, thickened by `bold` pixels to the right, filled with a
// top-to-bottom ramp, ringed with `outline` and dropped on `shadow` (colour 0: none).
struct TEXT_STYLE {
    int scale;
    int bold;
    RAMP fill;
    int outline;
    int shadow;
};

// Draws a mask of w x h cells (1 = ink) in the style, unscaled, with its top-left ink corner
// at (x, y): the fill ramp runs over `fill_rows` rows from the top.
void draw_styled_mask(BITMAP *dst, int x, int y, const std::vector<uint8_t> &mask, int w, int h,
                      int fill_rows, const TEXT_STYLE &style);
// Draws one character with its top-left cell corner at (x, y); returns the pixel width
// a glyph of this style takes (without outline and shadow).
int draw_styled_char(BITMAP *dst, int x, int y, int c, const TEXT_STYLE &style);
// Draws a line of text and returns its width; advance = glyph pitch in pixels.
int draw_styled_text(BITMAP *dst, int x, int y, const char *text, const TEXT_STYLE &style,
                     int advance);
// Pitch of a style: 8 * scale + bold.
int style_pitch(const TEXT_STYLE &style);
// Draws the text centred on x.
void draw_styled_text_centred(BITMAP *dst, int cx, int y, const char *text,
                              const TEXT_STYLE &style);

// A small deterministic noise source, so every build draws the same pictures.
float hash_noise(int x, int y, int seed);

// gen_fonts.cpp -- builds the game's bitmap fonts: small from the library's 8 x 8 glyph
// shapes, big from those glyphs widened, with the crowded letters drawn anew.
#include "gen_fonts.h"

#include <cstring>

namespace {

constexpr int big_cell = 12;
constexpr int big_rows = 8;
constexpr int big_widest = 10;

// Letters whose library shapes have only one-pixel gaps between their strokes: drawn here
// ten columns wide, so the gaps are two pixels and stay open under the outline.
struct DRAWN_GLYPH {
    char c;
    const char *rows[big_rows];
};
constexpr DRAWN_GLYPH drawn_glyphs[] = {
    {'M', {"XX......XX", "XXX....XXX", "XXXX..XXXX", "XX.XXXX.XX", "XX..XX..XX", "XX......XX",
           "XX......XX", ".........."}},
    {'W', {"XX......XX", "XX......XX", "XX......XX", "XX..XX..XX", "XX.XXXX.XX", "XXXX..XXXX",
           "XXX....XXX", ".........."}},
    {'m', {"..........", "..........", "XXXXX.XXX.", "XX..XX..XX", "XX..XX..XX", "XX..XX..XX",
           "XX..XX..XX", ".........."}},
    {'w', {"..........", "..........", "XX......XX", "XX..XX..XX", "XX..XX..XX", "XX..XX..XX",
           ".XXX..XXX.", ".........."}},
    {'"', {"..XX..XX..", "..XX..XX..", "..XX..XX..", "..........", "..........", "..........",
           "..........", ".........."}},
    {'#', {"..XX..XX..", "..XX..XX..", "XXXXXXXXXX", "..XX..XX..", "..XX..XX..", "XXXXXXXXXX",
           "..XX..XX..", "..XX..XX.."}},
};

// Ink columns of a glyph `w` columns wide: one past the last inked one.
int ink_width(const std::vector<uint8_t> &g, int w)
{
    int right = 0;
    for (int row = 0; row < big_rows; row++)
        for (int col = 0; col < w; col++)
            if (g[row * w + col] && col + 1 > right)
                right = col + 1;
    return right;
}

// Doubles the emptiest middle column of a glyph, so stems stay two pixels wide and the
// spaces between them grow.
std::vector<uint8_t> spread_glyph(const std::vector<uint8_t> &g, int w, int ink)
{
    int spread = ink / 2, least = big_rows + 1;
    for (int col = 2; col <= ink - 3; col++) {
        int n = 0;
        for (int row = 0; row < big_rows; row++)
            n += g[row * w + col];
        if (n < least)
            least = n, spread = col;
    }
    std::vector<uint8_t> out((w + 1) * big_rows);
    for (int row = 0; row < big_rows; row++)
        for (int col = 0; col <= w; col++)
            out[row * (w + 1) + col] = g[row * w + (col <= spread ? col : col - 1)];
    return out;
}

// A library glyph of six or more columns widened to nine, its blank right columns cut off.
std::vector<uint8_t> widened_library_glyph(int c, int *w)
{
    std::vector<uint8_t> g = library_glyph(c);
    int width = 8, ink = ink_width(g, width);
    while (ink >= 6 && ink < 9) {
        g = spread_glyph(g, width, ink);
        width++;
        ink++;
    }
    std::vector<uint8_t> trimmed(ink * big_rows);
    for (int row = 0; row < big_rows; row++)
        for (int col = 0; col < ink; col++)
            trimmed[row * ink + col] = g[row * width + col];
    *w = ink;
    return trimmed;
}

} // namespace

void build_font(ZELFONT *font, int w, int h, const TEXT_STYLE &style, int ox, int oy)
{
    font->w = static_cast<uint8_t>(w);
    font->h = static_cast<uint8_t>(h);
    for (int c = 0; c < 256; c++) {
        font->glyph[c] = create_bitmap(w, h);
        clear_to_color(font->glyph[c], 0);
        if (c > 32 && c < 127)
            draw_styled_char(font->glyph[c], ox, oy, c, style);
    }
}

std::vector<uint8_t> big_glyph(int c, int *w)
{
    for (const DRAWN_GLYPH &d : drawn_glyphs) {
        if (d.c != c)
            continue;
        std::vector<uint8_t> mask(big_widest * big_rows);
        for (int row = 0; row < big_rows; row++)
            for (int col = 0; col < big_widest; col++)
                mask[row * big_widest + col] = d.rows[row][col] == 'X';
        *w = big_widest;
        return mask;
    }
    return widened_library_glyph(c, w);
}

void build_big_font(ZELFONT *font, const TEXT_STYLE &style)
{
    font->w = big_cell;
    font->h = big_cell;
    for (int c = 0; c < 256; c++) {
        font->glyph[c] = create_bitmap(big_cell, big_cell);
        clear_to_color(font->glyph[c], 0);
        if (c <= 32 || c >= 127)
            continue;
        int w = 0;
        const std::vector<uint8_t> mask = big_glyph(c, &w);
        if (w == 0)
            continue;
        // Fill ramp over the seven rows of a capital, so every letter shades alike.
        draw_styled_mask(font->glyph[c], 1 + (big_widest - w) / 2, 1, mask, w, big_rows, 7, style);
    }
}

// gen_fonts.cpp -- builds the game's bitmap fonts: the small one from the library's 8 x 8
// glyph shapes, the big menu fonts from glyphs drawn here.
#include "gen_fonts.h"

#include <algorithm>
#include <cstring>

namespace {

// Ten ink columns drawn from x 1 fill columns 1 to 10 and leave columns 0 and 11 for the outline.
// Rows work the same way, with ink in 1 to 10 at most. build_big_font uses this one number for
// both width and height, so wider or taller ink would need a larger cell.
constexpr int big_cell = 12;
// build_big_font uses this twice: as the height the fill ramp is spread over, and as the row where
// its search for a descender begins, which is mask index 8 * 10 = 80. If the baseline moves in the
// drawings, this value has to move with it.
constexpr int big_cap_rows = 8; // capitals and digits; two more rows below for descenders

// The big glyphs, drawn for a 12-pixel cell: ten columns of ink so that the letters of a
// word stand two pixels apart (their outlines touch), upright strokes two pixels wide and
// level ones one, so every gap inside a letter stays open. Narrow letters carry arms and
// feet to fill their cell. Each band names its characters and shows their rows side by
// side, a space between glyphs.
struct GLYPH_BAND {
    // A character's position in this string is also its glyph's place in the rows, so the two must
    // keep the same order. An escaped character counts once: in the band that starts with 89, the
    // double quote is at position 3 and its ink begins at column 33.
    const char *chars;
    // Each string cuts through all the band's glyphs at one height, ten columns per glyph with one
    // space between. A band of six needs 6 * 11 - 1 = 65 characters in every row, and the last
    // band, with four, needs 43. big_glyph indexes without checking lengths, so a string cut short
    // or a row left out would make it read invalid memory. Only a capital X is ink; any other
    // character counts as blank.
    const char *rows[BIG_GLYPH_ROWS];
};
// Fifteen bands of six and a last one of four make 94 glyphs, one for each code from 33 to 126. A
// character dropped from the table gives an empty cell, not an error, and one listed twice takes
// its shape from the earlier band.
constexpr GLYPH_BAND glyph_bands[] = {
    {"ABCDEF",
     {"...XXXX... XXXXXXXX.. ..XXXXXX.. XXXXXXX... XXXXXXXXXX XXXXXXXXXX",
      "..XX..XX.. XX.....XX. .XX....XX. XX....XX.. XX........ XX........",
      ".XX....XX. XX.....XX. XX......XX XX.....XX. XX........ XX........",
      "XX......XX XXXXXXXX.. XX........ XX......XX XXXXXXXX.. XXXXXXXX..",
      "XX......XX XX.....XX. XX........ XX......XX XX........ XX........",
      "XXXXXXXXXX XX......XX XX......XX XX.....XX. XX........ XX........",
      "XX......XX XX......XX .XX....XX. XX....XX.. XX........ XX........",
      "XX......XX XXXXXXXXX. ..XXXXXX.. XXXXXXX... XXXXXXXXXX XX........",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"GHIJKL",
     {"..XXXXXX.. XX......XX .XXXXXXXX. ....XXXXXX XX......XX XX........",
      ".XX....XX. XX......XX ....XX.... ........XX XX.....XX. XX........",
      "XX........ XX......XX ....XX.... ........XX XX....XX.. XX........",
      "XX........ XXXXXXXXXX ....XX.... ........XX XXXXXX.... XX........",
      "XX...XXXXX XX......XX ....XX.... ........XX XX...XX... XX........",
      "XX......XX XX......XX ....XX.... XX......XX XX....XX.. XX........",
      ".XX....XXX XX......XX ....XX.... .XX....XX. XX.....XX. XX........",
      "..XXXXX.XX XX......XX .XXXXXXXX. ..XXXXXX.. XX......XX XXXXXXXXXX",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"MNOPQR",
     {"XX......XX XX......XX ..XXXXXX.. XXXXXXXX.. ..XXXXXX.. XXXXXXXX..",
      "XXX....XXX XXX.....XX .XX....XX. XX.....XX. .XX....XX. XX.....XX.",
      "XXXX..XXXX XXXX....XX XX......XX XX......XX XX......XX XX......XX",
      "XX.XXXX.XX XX.XX...XX XX......XX XX.....XX. XX......XX XX.....XX.",
      "XX..XX..XX XX..XX..XX XX......XX XXXXXXXX.. XX......XX XXXXXXXX..",
      "XX......XX XX...XX.XX XX......XX XX........ XX...XX.XX XX...XX...",
      "XX......XX XX....XXXX .XX....XX. XX........ .XX...XXX. XX....XX..",
      "XX......XX XX.....XXX ..XXXXXX.. XX........ ..XXXXX.XX XX......XX",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"STUVWX",
     {"..XXXXXX.. XXXXXXXXXX XX......XX XX......XX XX......XX XX......XX",
      ".XX....XX. ....XX.... XX......XX XX......XX XX......XX .XX....XX.",
      ".XX....... ....XX.... XX......XX .XX....XX. XX......XX ..XX..XX..",
      "..XXXXXX.. ....XX.... XX......XX .XX....XX. XX..XX..XX ...XXXX...",
      ".......XX. ....XX.... XX......XX ..XX..XX.. XX..XX..XX ...XXXX...",
      ".......XX. ....XX.... XX......XX ..XX..XX.. XX.XXXX.XX ..XX..XX..",
      ".XX....XX. ....XX.... .XX....XX. ...XXXX... XXXX..XXXX .XX....XX.",
      "..XXXXXX.. ....XX.... ..XXXXXX.. ....XX.... XXX....XXX XX......XX",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"YZabcd",
     {"XX......XX XXXXXXXXXX .......... XX........ .......... .......XX.",
      ".XX....XX. .......XX. .......... XX........ .......... .......XX.",
      "..XX..XX.. ......XX.. .XXXXXXX.. XX.XXXXX.. ..XXXXXX.. ..XXXX.XX.",
      "...XXXX... .....XX... ......XXX. XXX....XX. .XX....XX. .XX..XXXX.",
      "....XX.... ....XX.... ..XXXXXXX. XX......XX XX........ XX.....XX.",
      "....XX.... ...XX..... .XX....XX. XX......XX XX........ XX.....XX.",
      "....XX.... ..XX...... .XX...XXX. XXX....XX. .XX....XX. .XX..XXXX.",
      "....XX.... XXXXXXXXXX ..XXXX.XXX XX.XXXXX.. ..XXXXXX.. ..XXXX.XX.",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"efghij",
     {".......... ....XXXXX. .......... XX........ ....XX.... ......XX..",
      ".......... ...XX...XX .......... XX........ .......... ..........",
      "..XXXXXX.. ...XX..... ..XXXXX.XX XX.XXXXX.. ...XXX.... ....XXXX..",
      ".XX....XX. XXXXXXXX.. .XX....XXX XXX....XX. ....XX.... ......XX..",
      "XXXXXXXXXX ...XX..... XX......XX XX......XX ....XX.... ......XX..",
      "XX........ ...XX..... .XX....XXX XX......XX ....XX.... ......XX..",
      ".XX....XX. ...XX..... ..XXXXX.XX XX......XX ....XX.... ......XX..",
      "..XXXXXX.. .XXXXXX... ........XX XX......XX ....XXX... ......XX..",
      ".......... .......... .XX....XX. .......... .......... XX....XX..",
      ".......... .......... ..XXXXXX.. .......... .......... .XXXXXX..."}},
    {"klmnop",
     {"XX........ ..XXXX.... .......... .......... .......... ..........",
      "XX........ ....XX.... .......... .......... .......... ..........",
      "XX....XX.. ....XX.... XXXXX.XXX. XX.XXXXX.. ..XXXXXX.. XX.XXXXX..",
      "XX..XX.... ....XX.... XX..XX..XX XXX....XX. .XX....XX. XXX....XX.",
      "XXXXX..... ....XX.... XX..XX..XX XX......XX XX......XX XX......XX",
      "XX..XX.... ....XX.... XX..XX..XX XX......XX XX......XX XX......XX",
      "XX...XX... ....XX.... XX..XX..XX XX......XX .XX....XX. XXX....XX.",
      "XX....XX.. ..XXXXXX.. XX..XX..XX XX......XX ..XXXXXX.. XX.XXXXX..",
      ".......... .......... .......... .......... .......... XX........",
      ".......... .......... .......... .......... .......... XX........"}},
    {"qrstuv",
     {".......... .......... .......... ...XX..... .......... ..........",
      ".......... .......... .......... ...XX..... .......... ..........",
      "..XXXXX.XX .XX.XXXXX. .XXXXXXXX. XXXXXXXXX. XX......XX XX......XX",
      ".XX....XXX .XXXX...XX XX........ ...XX..... XX......XX XX......XX",
      "XX......XX .XXX...... .XXXXXXX.. ...XX..... XX......XX .XX....XX.",
      "XX......XX .XX....... ........XX ...XX..... XX......XX ..XX..XX..",
      ".XX....XXX .XX....... ........XX ...XX...XX .XX....XXX ...XXXX...",
      "..XXXXX.XX .XX....... XXXXXXXXX. ....XXXXX. ..XXXXX.XX ....XX....",
      "........XX .......... .......... .......... .......... ..........",
      "........XX .......... .......... .......... .......... .........."}},
    {"wxyz01",
     {".......... .......... .......... .......... ...XXXX... ...XXX....",
      ".......... .......... .......... .......... ..XX..XX.. ..XXXX....",
      "XX......XX .XX....XX. XX......XX .XXXXXXXX. .XX....XX. .XX.XX....",
      "XX......XX ..XX..XX.. .XX....XX. ......XX.. .XX....XX. ....XX....",
      "XX..XX..XX ...XXXX... .XX....XX. .....XX... .XX....XX. ....XX....",
      "XX.XXXX.XX ...XXXX... ..XX..XX.. ....XX.... .XX....XX. ....XX....",
      "XXXX..XXXX ..XX..XX.. ..XX..XX.. ...XX..... ..XX..XX.. ....XX....",
      "XXX....XXX .XX....XX. ...XXXX... .XXXXXXXX. ...XXXX... .XXXXXXXX.",
      ".......... .......... ...XXX.... .......... .......... ..........",
      ".......... .......... XXXX...... .......... .......... .........."}},
    {"234567",
     {"..XXXXXX.. ..XXXXXX.. ......XX.. .XXXXXXXX. ...XXXXX.. .XXXXXXXX.",
      ".XX....XX. .XX....XX. .....XXX.. .XX....... ..XX...... .......XX.",
      ".......XX. .......XX. ....XXXX.. .XX....... .XX....... ......XX..",
      ".....XXX.. ....XXXX.. ...XX.XX.. .XXXXXXX.. .XXXXXXX.. .....XX...",
      "...XXX.... .......XX. ..XX..XX.. .......XX. .XX....XX. ....XX....",
      "..XX...... .......XX. .XXXXXXXX. .......XX. .XX....XX. ....XX....",
      ".XX....... .XX....XX. ......XX.. .XX....XX. .XX....XX. ....XX....",
      ".XXXXXXXX. ..XXXXXX.. ......XX.. ..XXXXXX.. ..XXXXXX.. ....XX....",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"89!\"#$",
     {"..XXXXXX.. ..XXXXXX.. ....XX.... ..XX..XX.. ..XX..XX.. ....XX....",
      ".XX....XX. .XX....XX. ....XX.... ..XX..XX.. ..XX..XX.. ..XXXXXXX.",
      ".XX....XX. .XX....XX. ....XX.... ..XX..XX.. XXXXXXXXXX .XX.XX....",
      "..XXXXXX.. .XX....XX. ....XX.... .......... ..XX..XX.. ..XXXXXX..",
      ".XX....XX. ..XXXXXXX. ....XX.... .......... ..XX..XX.. ....XX.XX.",
      ".XX....XX. .......XX. .......... .......... XXXXXXXXXX .XXXXXXX..",
      ".XX....XX. ......XX.. ....XX.... .......... ..XX..XX.. ....XX....",
      "..XXXXXX.. ..XXXXX... ....XX.... .......... ..XX..XX.. ..........",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"%&'()*",
     {"XXX....XX. ..XXXX.... ....XX.... .....XX... ...XX..... ..........",
      "X.X...XX.. .XX..XX... ....XX.... ....XX.... ....XX.... ....XX....",
      "XXX..XX... .XX..XX... ....XX.... ...XX..... .....XX... XX..XX..XX",
      "....XX.... ..XXXX.... .......... ...XX..... .....XX... ..XXXXXX..",
      "...XX..... .XXXX..XX. .......... ...XX..... .....XX... ..XXXXXX..",
      "..XX..XXX. XX..XXXX.. .......... ...XX..... .....XX... XX..XX..XX",
      ".XX...X.X. XX...XX... .......... ....XX.... ....XX.... ....XX....",
      "XX....XXX. .XXXX.XXX. .......... .....XX... ...XX..... ..........",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... .......... .........."}},
    {"+,-./:",
     {".......... .......... .......... .......... ........XX ..........",
      ".......... .......... .......... .......... .......XX. ..........",
      "....XX.... .......... .......... .......... ......XX.. ....XX....",
      "....XX.... .......... .......... .......... .....XX... ....XX....",
      "XXXXXXXXXX .......... ..XXXXXX.. .......... ....XX.... ..........",
      "....XX.... .......... .......... .......... ...XX..... ..........",
      "....XX.... ....XX.... .......... ....XX.... ..XX...... ....XX....",
      ".......... ....XX.... .......... ....XX.... .XX....... ....XX....",
      ".......... ....XX.... .......... .......... .......... ..........",
      ".......... ...XX..... .......... .......... .......... .........."}},
    {";<=>?@",
     {".......... .......XX. .......... .XX....... ..XXXXXX.. ..XXXXXX..",
      ".......... .....XX... .......... ...XX..... .XX....XX. .XX....XX.",
      "....XX.... ...XX..... .......... .....XX... .......XX. XX..XXXXXX",
      "....XX.... .XX....... .XXXXXXXX. .......XX. .....XXX.. XX.XX..XXX",
      ".......... ...XX..... .......... .....XX... ....XX.... XX.XX..XXX",
      ".......... .....XX... .XXXXXXXX. ...XX..... ....XX.... XX..XXX.XX",
      "....XX.... .......XX. .......... .XX....... .......... .XX.......",
      "....XX.... .......... .......... .......... ....XX.... ..XXXXXXX.",
      "....XX.... .......... .......... .......... .......... ..........",
      "...XX..... .......... .......... .......... .......... .........."}},
    {"[\\]^_`",
     {"...XXXXX.. XX........ ..XXXXX... ....XX.... .......... ...XX.....",
      "...XX..... .XX....... .....XX... ...XXXX... .......... ....XX....",
      "...XX..... ..XX...... .....XX... ..XX..XX.. .......... ..........",
      "...XX..... ...XX..... .....XX... .XX....XX. .......... ..........",
      "...XX..... ....XX.... .....XX... .......... .......... ..........",
      "...XX..... .....XX... .....XX... .......... .......... ..........",
      "...XX..... ......XX.. .....XX... .......... .......... ..........",
      "...XXXXX.. .......XX. ..XXXXX... .......... .......... ..........",
      ".......... .......... .......... .......... .......... ..........",
      ".......... .......... .......... .......... XXXXXXXXXX .........."}},
    {"{|}~",
     {".....XXX.. ....XX.... ..XXX..... ..........", "....XX.... ....XX.... ....XX.... ..........",
      "....XX.... ....XX.... ....XX.... ..........", "..XXX..... ....XX.... .....XXX.. .XXXX...XX",
      "....XX.... ....XX.... ....XX.... XX...XXXX.", "....XX.... ....XX.... ....XX.... ..........",
      "....XX.... ....XX.... ....XX.... ..........", ".....XXX.. ....XX.... ..XXX..... ..........",
      ".......... ....XX.... .......... ..........",
      ".......... ....XX.... .......... .........."}},
};

} // namespace

// Each of the 256 codes gets its own new bitmap, so glyph can be indexed with any byte value.
// Pointers already in the font are overwritten without being destroyed, so it should not own
// glyphs when passed in. w and h set only the cell: the style governs the letter's look, so the
// caller must choose a cell and an offset that leave room for it.
void build_font(ZELFONT *font, int w, int h, const TEXT_STYLE &style, int ox, int oy)
{
    // The font records its size in eight bits while create_bitmap gets the full int, so w and h
    // must not exceed 255. A width of 260 would be stored as 4 although the bitmaps were 260
    // pixels wide.
    font->w = static_cast<uint8_t>(w);
    font->h = static_cast<uint8_t>(h);
    // The counter is an int because a byte would wrap from 255 back to 0 and the loop would never
    // end.
    for (int c = 0; c < 256; c++) {
        // create_bitmap leaves the pixels undefined, so the clear that follows is needed even for
        // codes that get no drawing. Colour 0 is the one Allegro skips when it draws an 8-bit
        // sprite, which lets the picture behind show through the empty part of a cell.
        font->glyph[c] = create_bitmap(w, h);
        clear_to_color(font->glyph[c], 0);
        // Codes 33 to 126 are drawn, both ends included. Space and the codes outside that range
        // keep the cleared cell, so they take up width without showing anything.
        if (c > 32 && c < 127)
            draw_styled_char(font->glyph[c], ox, oy, c, style);
    }
}

// Turns one glyph of the side-by-side drawings into a packed mask of its own. The result is plain
// ink without colour, outline or shadow; build_big_font has those added by draw_styled_mask, so
// the six coloured menu fonts can share one set of shapes.
std::vector<uint8_t> big_glyph(int c)
{
    // The mask starts as 100 zeros, so a code that matches no band needs no branch of its own: it
    // returns this blank mask, still at full size, and callers can index it without a check.
    std::vector<uint8_t> mask(BIG_GLYPH_COLUMNS * BIG_GLYPH_ROWS, 0);
    for (const GLYPH_BAND &band : glyph_bands) {
        // Both limits matter to strchr. It treats the closing zero as part of the string, so c = 0
        // would match at position 6 of a six-glyph band and lead to column 66, past the end of a
        // 65-character row. It also narrows its argument to a char, so 321 would be taken for 65
        // and return the letter A.
        const char *at = c > 0 && c < 256 ? std::strchr(band.chars, c) : nullptr;
        if (!at)
            continue;
        // The step is eleven, ten columns of ink and the space after them. For D, at position 3 of
        // the first band, the glyph starts at column 33 and ends at column 42.
        const int column = static_cast<int>(at - band.chars) * (BIG_GLYPH_COLUMNS + 1);
        // The mask is stored row by row, so the cell at row 2, column 5 is index 25. The
        // comparison gives a bool, which is stored as exactly 0 or 1.
        for (int row = 0; row < BIG_GLYPH_ROWS; row++)
            for (int col = 0; col < BIG_GLYPH_COLUMNS; col++)
                mask[row * BIG_GLYPH_COLUMNS + col] = band.rows[row][column + col] == 'X';
        // The search stops at the first band that holds the character, so a later band can't write
        // over the mask.
        break;
    }
    return mask;
}

// Works like build_font, with a fixed cell and with shapes from big_glyph in place of the
// library's letters. Here too every code gets a new bitmap, and pointers the font held before are
// replaced without being destroyed.
void build_big_font(ZELFONT *font, const TEXT_STYLE &style)
{
    font->w = big_cell;
    font->h = big_cell;
    for (int c = 0; c < 256; c++) {
        // The bitmap is made and cleared before the range test below, so the codes skipped there
        // still have a valid blank glyph.
        font->glyph[c] = create_bitmap(big_cell, big_cell);
        clear_to_color(font->glyph[c], 0);
        if (c <= 32 || c >= 127)
            continue;
        // The fill ramp runs over a capital's rows, so every letter shades alike.
        const std::vector<uint8_t> mask = big_glyph(c);
        // The mask goes in at (1, 1), so a capital's ink covers cell rows 1 to 8 and a descender
        // reaches rows 9 and 10. The ramp height is eight, not the mask's ten: spread over ten
        // rows, the fill would stop short of its last shade at a capital's foot.
        draw_styled_mask(font->glyph[c], 1, 1, mask, BIG_GLYPH_COLUMNS, BIG_GLYPH_ROWS,
                         big_cap_rows, style);
        // Lines of text overlap by two rows where the menus stack a value under a label
        // and the score table lowers the rows round a new entry: a glyph that does not
        // reach below the line ends its shadow there, so it never draws over the next line.
        const bool descends = std::any_of(mask.begin() + big_cap_rows * BIG_GLYPH_COLUMNS,
                                          mask.end(), [](uint8_t on) { return on != 0; });
        // rectfill includes both corners, so this blanks cell rows 10 and 11 across the full
        // width. Row 9 is kept, because ink that ends on row 8 has its lower outline there.
        // Letters such as g and p, and marks such as the comma and the underscore, have ink in the
        // last two mask rows and are left whole. This must follow the drawing, since it trims what
        // the style added.
        if (!descends)
            rectfill(font->glyph[c], 0, big_cell - 2, big_cell - 1, big_cell - 1, 0);
    }
}

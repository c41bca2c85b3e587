// gen_fonts.cpp -- builds the game's bitmap fonts from the library's 8 x 8 glyph shapes.
#include "gen_fonts.h"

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

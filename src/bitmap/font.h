// font.h -- the game's fixed-cell bitmap font (256 glyphs of one size), its MFT stream
// format, and every way the game draws text and numbers with it.
#pragma once

#include <allegro.h>
#include <cstdint>

// Read by load_zelfont_fp, written by save_zelfont_fp.
struct ZELFONT {
    uint8_t w;          // glyph width, also the pen advance
    uint8_t h;          // glyph height
    BITMAP *glyph[256]; // one per character code; null where none was made
};

extern int text_mode_zel;  // 0 own colours, 1 one colour, other: draw nothing
extern int text_color_zel; // the colour of mode 1

int my_itoa(int value, char *buffer);
void create_zelfont(ZELFONT *font, int w, int h);
int load_zelfont_fp(ZELFONT *font, PACKFILE *f);
int load_zelfont(ZELFONT *font, const char *filename);
int save_zelfont_fp(ZELFONT *font, PACKFILE *f);
int save_zelfont(ZELFONT *font, const char *filename);
void destroy_zelfont(ZELFONT *font);
void zel_text_mode(int mode);
void zel_text_color(int colour);
void zel_textout(BITMAP *target, ZELFONT *font, int x, int y, const char *text);
void zel_textout_center(BITMAP *target, ZELFONT *font, int x, int y, const char *text);
void zel_printf(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void zel_printf_center(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void zel_printf_truncated(BITMAP *target, ZELFONT *font, int x, int y, int length,
                          const char *format, ...) __attribute__((format(printf, 6, 7)));
void zel_draw_number(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits);
void zel_draw_number_right(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits);
void zel_draw_number_left(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits);
void zel_show_text(BITMAP *target, ZELFONT *font, int x, int y, const char *text);

// font.cpp -- the fixed-cell bitmap font: making it, reading and writing MFT streams, drawing text.
#include "bitmap/font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bitmap/sprites.h"
#include "store/saved_file.h"

int text_mode_zel = 0;
int text_color_zel = 255;

namespace {

constexpr unsigned char font_magic[4] = {'M', 'F', 'T', 21};
constexpr int format_buffer_size = 1024;

void free_glyphs(BITMAP **glyph, int count)
{
    for (int i = 0; i < count; i++) {
        if (glyph[i])
            destroy_bitmap(glyph[i]);
        glyph[i] = nullptr;
    }
}

// Draws one character at the pen and returns the advance; a missing glyph still advances.
int draw_glyph(BITMAP *target, ZELFONT *font, int x, int y, unsigned char code)
{
    BITMAP *g = font->glyph[code];
    if (target && g) {
        if (text_mode_zel == 0)
            draw_masked(target, g, x, y);
        else if (text_mode_zel == 1)
            draw_character_ex(target, g, x, y, text_color_zel, -1);
    }
    return font->w;
}

void draw_text_from(BITMAP *target, ZELFONT *font, int x, int y, const char *text)
{
    if (!font || !text)
        return;
    for (const char *p = text; *p; p++)
        x += draw_glyph(target, font, x, y, static_cast<unsigned char>(*p));
}

enum PLACING { AT_PEN, CENTRED };

// The one body of the formatted outputs. Text longer than the buffer is cut at 1023
// characters rather than overrunning it; a length outside the buffer leaves the text whole,
// a negative one draws nothing.
void print_formatted(BITMAP *target, ZELFONT *font, int x, int y, int length, PLACING placing,
                     const char *format, va_list args)
{
    char buffer[format_buffer_size];
    vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    if (length < 0)
        length = 0;
    if (length < format_buffer_size)
        buffer[length] = 0;
    if (placing == CENTRED)
        zel_textout_center(target, font, x, y, buffer);
    else
        zel_textout(target, font, x, y, buffer);
}

void draw_number(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits, bool pad_zeros,
                 bool pad_blanks)
{
    if (!font)
        return;
    char buffer[12];
    const int n = my_itoa(value, buffer);
    for (int i = n; i < digits; i++) {
        if (pad_zeros)
            draw_glyph(target, font, x, y, '0');
        if (pad_zeros || pad_blanks)
            x += font->w;
    }
    draw_text_from(target, font, x, y, buffer);
}

} // namespace

int my_itoa(int value, char *buffer) { return sprintf(buffer, "%d", value); }

// Every glyph is the library's built-in 8 x 8 character in colour 15, scaled to w x h.
void create_zelfont(ZELFONT *font, int w, int h)
{
    font->w = static_cast<uint8_t>(w);
    font->h = static_cast<uint8_t>(h);
    for (int i = 0; i < 256; i++) {
        font->glyph[i] = create_bitmap(w, h);
        if (font->glyph[i])
            clear_to_color(font->glyph[i], 0);
    }
    // The library's old text-background switch is what later plain text output relies on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
    BITMAP *work = create_bitmap(8, 8);
    if (!work)
        return;
    for (int i = 0; i < 256; i++) {
        clear_to_color(work, 0);
        textprintf_ex(work, ::font, 0, 0, 15, -1, "%c", i);
        if (font->glyph[i])
            stretch_sprite(font->glyph[i], work, 0, 0, w, h);
    }
    destroy_bitmap(work);
}

// The font is only changed when the whole stream was read: a wrong magic, a zero size or a
// stream that ends before the last glyph leaves it as it was, with nothing allocated.
int load_zelfont_fp(ZELFONT *font, PACKFILE *f)
{
    if (!font || !f)
        return 0;
    unsigned char magic[4];
    if (pack_fread(magic, 4, f) != 4 || memcmp(magic, font_magic, 4) != 0)
        return 0;
    int w = pack_getc(f);
    int h = pack_getc(f);
    if (w <= 0 || h <= 0)
        return 0;

    BITMAP *glyph[256] = {};
    for (int i = 0; i < 256; i++) {
        glyph[i] = create_bitmap(w, h);
        bool ok = glyph[i] != nullptr;
        for (int y = 0; ok && y < h; y++)
            ok = pack_fread(glyph[i]->line[y], w, f) == w;
        if (!ok) {
            free_glyphs(glyph, i + 1);
            return 0;
        }
    }
    font->w = static_cast<uint8_t>(w);
    font->h = static_cast<uint8_t>(h);
    memcpy(font->glyph, glyph, sizeof glyph);
    return 1;
}

int load_zelfont(ZELFONT *font, const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "r");
    if (!f)
        return 0;
    int result = load_zelfont_fp(font, f);
    pack_fclose(f);
    return result;
}

// A missing or mis-sized glyph is written as zeros so the stream keeps its length. 0 when
// the stream has reported a failed write.
int save_zelfont_fp(ZELFONT *font, PACKFILE *f)
{
    pack_fwrite(font_magic, 4, f);
    pack_putc(font->w, f);
    pack_putc(font->h, f);
    for (int i = 0; i < 256; i++) {
        BITMAP *g = font->glyph[i];
        bool fits = g && g->w == font->w && g->h == font->h && bitmap_color_depth(g) == 8;
        for (int y = 0; y < font->h; y++)
            for (int x = 0; x < font->w; x++)
                pack_putc(fits ? g->line[y][x] : 0, f);
    }
    return pack_ferror(f) == 0 ? 1 : 0;
}

// 1 only when the whole font reached the file.
int save_zelfont(ZELFONT *font, const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "w");
    if (!f)
        return 0;
    const int streamed = save_zelfont_fp(font, f);
    const long length = 6 + 256L * font->w * font->h;
    return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;
}

// The handles are left as they are: a font is destroyed once.
void destroy_zelfont(ZELFONT *font)
{
    if (!font)
        return;
    for (int i = 0; i < 256; i++)
        if (font->glyph[i])
            destroy_bitmap(font->glyph[i]);
}

void zel_text_mode(int mode) { text_mode_zel = mode; }

void zel_text_color(int colour) { text_color_zel = colour; }

void zel_textout(BITMAP *target, ZELFONT *font, int x, int y, const char *text)
{
    draw_text_from(target, font, x, y, text);
}

// Odd-length text sits half a glyph right of the true centre; x shifts the whole line.
void zel_textout_center(BITMAP *target, ZELFONT *font, int x, int y, const char *text)
{
    if (!target || !font || !text)
        return;
    unsigned length = static_cast<unsigned>(strlen(text));
    int start = target->w / 2 - static_cast<int>(length / 2) * font->w + x;
    draw_text_from(target, font, start, y, text);
}

void zel_printf(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    print_formatted(target, font, x, y, format_buffer_size, AT_PEN, format, args);
    va_end(args);
}

void zel_printf_center(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    print_formatted(target, font, x, y, format_buffer_size, CENTRED, format, args);
    va_end(args);
}

void zel_printf_truncated(BITMAP *target, ZELFONT *font, int x, int y, int length,
                          const char *format, ...)
{
    va_list args;
    va_start(args, format);
    print_formatted(target, font, x, y, length, AT_PEN, format, args);
    va_end(args);
}

void zel_draw_number(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits)
{
    draw_number(target, font, x, y, value, digits, true, false);
}

void zel_draw_number_right(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits)
{
    draw_number(target, font, x, y, value, digits, false, true);
}

void zel_draw_number_left(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits)
{
    draw_number(target, font, x, y, value, digits, false, false);
}

// Lines are h + 1 pixels apart; characters off the target are skipped without advancing,
// and the first line that starts at or below the bottom ends the drawing.
void zel_show_text(BITMAP *target, ZELFONT *font, int x, int y, const char *text)
{
    if (!target || !font || !text)
        return;
    int px = x, py = y;
    char one[2] = {0, 0};
    for (const char *p = text; *p; p++) {
        if (*p == '\n') {
            px = x;
            py += font->h + 1;
            if (py >= target->h)
                return;
        } else if (px < target->w && py > -font->h && py < target->h) {
            one[0] = *p;
            zel_textout(target, font, px, py, one);
            px += font->w;
        }
    }
}

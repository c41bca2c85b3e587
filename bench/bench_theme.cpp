// bench_theme.cpp -- the benchmarks' in-memory theme. Its images have transparent pixels,
// so masked drawing does the same work as with a real theme's art.
#include "bench_theme.h"

#include <cstring>

namespace {
// A square of one colour with a transparent one-pixel frame and a transparent centre dot.
BITMAP *framed(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    // Index 0 is the colour Allegro's masked drawing skips in 8-bit bitmaps.
    clear_to_color(b, 0);
    // Both corners are inclusive: a 16-pixel square is filled from 1 to 14, leaving the frame at 0
    // and 15.
    rectfill(b, 1, 1, w - 2, h - 2, colour);
    putpixel(b, w / 2, h / 2, 0);
    return b;
}
} // namespace

// Blanks the structure without freeing what it held, so a theme already built must go through
// destroy_bench_theme first.
void build_bench_theme(GM_THEME *theme)
{
    *theme = GM_THEME{};
    std::memcpy(theme->magic, "GTZ\x15", 4);
    theme->screen_w = 320;
    theme->screen_h = 240;
    theme->canvas = create_bitmap(320, 240);
    theme->background = create_bitmap(320, 240);
    // The colours run from 1 to 64 and repeat, never reaching the transparent 0.
    for (int y = 0; y < 240; y++)
        hline(theme->background, 0, y, 319, 1 + y % 64);
    theme->block_w = theme->block_h = 16;
    for (int i = 0; i < 7; i++) {
        theme->block_image[i] = framed(16, 16, 100 + i);
        theme->flash_image[i] = framed(16, 16, 110 + i);
    }
    theme->well_w = 6;
    theme->well_h = 13;
    theme->empty_well = create_bitmap(6 * 16, 13 * 16);
    for (int y = 0; y < 13; y++)
        for (int x = 0; x < 6; x++)
            blit(theme->block_image[0], theme->empty_well, 0, 0, x * 16, y * 16, 16, 16);
    // Each well is 96 pixels wide, covering 16 to 111 and 208 to 303; the columns at 120 and 160
    // stand in the gap between.
    theme->well_x[0] = 16;
    theme->well_x[1] = 208;
    theme->well_y[0] = theme->well_y[1] = 16;
    for (int p = 0; p < 2; p++) {
        const int16_t column = static_cast<int16_t>(p == 0 ? 120 : 160);
        theme->score_x[p] = theme->preview_x[p] = theme->level_x[p] = theme->counter_x[p] = column;
        theme->score_y[p] = 16;
        theme->preview_y[p] = 32;
        theme->level_y[p] = 88;
        theme->counter_y[p] = 104;
        theme->message_x[p] = static_cast<int16_t>(p == 0 ? 16 : 208);
        theme->message_y[p] = 228;
    }
    theme->clock_x = 120;
    theme->clock_y = 136;
    theme->high_score_x = 120;
    theme->high_score_y = 152;
    theme->best_time_x = 120;
    theme->best_time_y = 168;
    theme->font.w = theme->font.h = 8;
    // Each glyph is drawn in its own character code as colour, so glyph 0 is wholly transparent.
    for (int c = 0; c < 256; c++)
        theme->font.glyph[c] = framed(8, 8, c);
}

void destroy_bench_theme(GM_THEME *theme)
{
    // Frees every bitmap the builder made; blanking the structure afterwards leaves no stale
    // pointers behind.
    for (int c = 0; c < 256; c++)
        destroy_bitmap(theme->font.glyph[c]);
    for (int i = 0; i < 7; i++) {
        destroy_bitmap(theme->block_image[i]);
        destroy_bitmap(theme->flash_image[i]);
    }
    destroy_bitmap(theme->empty_well);
    destroy_bitmap(theme->background);
    destroy_bitmap(theme->canvas);
    *theme = GM_THEME{};
}

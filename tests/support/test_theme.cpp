// test_theme.cpp -- the in-memory test theme.
#include "test_theme.h"

#include <cstring>

namespace {
// The caller owns the bitmap; those put into a theme are released with it by destroy_test_theme.
BITMAP *filled(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

// Eight-bit mono with 16 samples, so each sound takes 16 bytes of data after its header in a saved
// theme.
SAMPLE *silent_sample() { return create_sample(8, 0, 11025, 16); }
} // namespace

void build_test_theme(GM_THEME *theme, int well_w, int well_h)
{
    *theme = GM_THEME{};
    std::memcpy(theme->magic, GM_THEME_MAGIC, 4);
    theme->screen_w = 320;
    theme->screen_h = 240;
    // A grey ramp: i / 4 keeps each component within 0 to 63, the range of an Allegro palette.
    // Entry 200, for instance, is 50, 50, 50.
    for (int i = 0; i < 256; i++)
        theme->palette[i] = RGB{static_cast<unsigned char>(i / 4),
                                static_cast<unsigned char>(i / 4),
                                static_cast<unsigned char>(i / 4), 0};
    theme->canvas = filled(320, 240, 0);
    theme->background = filled(320, 240, TEST_BG_COLOUR);
    theme->block_w = 16;
    theme->block_h = 16;
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        // The colour names the image: block 2 is 202 and flash 2 is 212.
        theme->block_image[i] = filled(16, 16, TEST_BLOCK_COLOUR + i);
        theme->flash_image[i] = filled(16, 16, TEST_FLASH_COLOUR + i);
    }
    theme->well_w = well_w;
    theme->well_h = well_h;
    // The only picture whose size follows the arguments: 6 x 13 gives 96 x 208 pixels.
    theme->empty_well = filled(well_w * 16, well_h * 16, TEST_BLOCK_COLOUR);
    theme->well_x[0] = 16;
    theme->well_x[1] = 208;
    // At the default size the wells span x 16 to 111 and 208 to 303, which leaves the middle for
    // the counters at 120 and 160. They end at y 223, just above the messages at 228.
    theme->well_y[0] = theme->well_y[1] = 16;
    for (int p = 0; p < 2; p++) {
        const int16_t column = static_cast<int16_t>(p == 0 ? 120 : 160);
        theme->score_x[p] = column;
        theme->score_y[p] = 16;
        theme->preview_x[p] = column;
        theme->preview_y[p] = 32;
        theme->level_x[p] = column;
        theme->level_y[p] = 88;
        theme->counter_x[p] = column;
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
    theme->banner_x = 112;
    theme->banner_y = 116;
    theme->font.w = 8;
    theme->font.h = 8;
    for (int c = 0; c < 256; c++)
        theme->font.glyph[c] = filled(8, 8, c);
    // gm_theme_sound gives the address of slot i, so the loop fills the sound fields by number.
    // Each slot gets a sample of its own.
    for (int i = 0; i < GM_THEME_SOUNDS; i++)
        *gm_theme_sound(theme, i) = silent_sample();
}

void destroy_test_theme(GM_THEME *theme) { gm_destroy_theme(theme); }

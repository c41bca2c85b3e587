// display_test.cpp -- the doubling a doubled window presents through must give exactly the
// library's stretch to twice the size, whatever the picture's width.
#include <allegro.h>
#include <gtest/gtest.h>

#include "display/display.h"

namespace {

BITMAP *make_picture(int w, int h)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, (x * 13 + y * 7) % 256);
    return b;
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

TEST(DisplayDoubling, EveryPixelBecomesTheLibrarysTwoByTwoSquare)
{
    struct Case {
        const char *name;
        int w, h;           // the picture
        int target_w, target_h;
    };
    const Case cases[] = {
        {"the front end's screen", 320, 240, 640, 480},
        {"a width that is no multiple of sixteen", 37, 5, 74, 10},
        {"narrower than sixteen", 7, 3, 14, 6},
        {"one pixel", 1, 1, 2, 2},
        {"a target with room to spare", 20, 10, 50, 30},
        {"a target too small for the whole picture", 40, 30, 50, 20},
    };
    for (const Case &c : cases) {
        BITMAP *picture = make_picture(c.w, c.h);
        BITMAP *mine = create_bitmap_ex(8, c.target_w, c.target_h);
        BITMAP *library = create_bitmap_ex(8, c.target_w, c.target_h);
        clear_to_color(mine, 255);
        clear_to_color(library, 255);
        gm_double_bitmap(picture, mine);
        const int w = c.w < c.target_w / 2 ? c.w : c.target_w / 2;
        const int h = c.h < c.target_h / 2 ? c.h : c.target_h / 2;
        stretch_blit(picture, library, 0, 0, w, h, 0, 0, 2 * w, 2 * h);
        EXPECT_EQ(differing_pixels(mine, library), 0) << c.name;
        for (BITMAP *b : {picture, mine, library})
            destroy_bitmap(b);
    }
}

} // namespace

// present32_test.cpp -- the doubled window written straight into its 32-bit image must show
// exactly what the library's blit of the doubled frame showed, and leave the library's own
// 8-bit screen as that blit did, so that a later palette change or fade, which the library
// converts afresh from it, shows the same picture too. Needs an X display of 24 bits.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <gtest/gtest.h>
// After the test library, whose names the X headers' macros (None, Bool) would spoil.
#include <xalleg.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/present32.h"
#include "store/config.h"

namespace {

// What the window shows and what the library keeps of its screen, in a rectangle.
struct SHOWN {
    std::vector<uint32_t> image;
    std::vector<uint8_t> screen;
};

SHOWN capture(int x, int y, int w, int h)
{
    SHOWN s;
    for (int r = y; r < y + h; r++) {
        const uint32_t *p = reinterpret_cast<const uint32_t *>(_xwin.buffer_line[r]) + x;
        s.image.insert(s.image.end(), p, p + w);
        s.screen.insert(s.screen.end(), _xwin.screen_line[r] + x, _xwin.screen_line[r] + x + w);
    }
    return s;
}

// Leaves nothing of the last picture, so a present that skips a pixel shows.
void scribble()
{
    for (int r = 0; r < _xwin.screen_height; r++) {
        std::memset(_xwin.buffer_line[r], 0xab, static_cast<size_t>(_xwin.screen_width) * 4);
        std::memset(_xwin.screen_line[r], 0x5a, static_cast<size_t>(_xwin.screen_width));
    }
}

int differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        n += a[i] != b[i];
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

int differing(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    std::vector<uint32_t> wa(a.begin(), a.end()), wb(b.begin(), b.end());
    return differing(wa, wb);
}

BITMAP *make_frame(int w, int h)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b->line[y][x] = static_cast<uint8_t>((x * 7 + y * 3 + (x ^ y)) & 255);
    return b;
}

// Palettes that give every index its own colour, and every 6-bit level in each channel.
void make_palette(PALETTE p, int seed)
{
    for (int c = 0; c < PAL_SIZE; c++) {
        p[c].r = static_cast<unsigned char>((c * 7 + seed) & 63);
        p[c].g = static_cast<unsigned char>((c * 13 + 3 * seed) & 63);
        p[c].b = static_cast<unsigned char>((c * 29 + 5 * seed) & 63);
        p[c].filler = 0;
    }
}

// The library's way, as mode 2 presented before: double, then blit the doubled bitmap.
SHOWN the_librarys(BITMAP *frame, int x, int y)
{
    BITMAP *doubled = create_bitmap_ex(8, 2 * frame->w, 2 * frame->h);
    gm_double_bitmap(frame, doubled);
    scribble();
    blit(doubled, screen, 0, 0, x, y, doubled->w, doubled->h);
    destroy_bitmap(doubled);
    return capture(x, y, 2 * frame->w, 2 * frame->h);
}

TEST(PresentDoubled32, ShowsTheLibrarysPictureAndFollowsThePalette)
{
    if (!_xwin.ximage || _xwin.ximage->bits_per_pixel != 32)
        GTEST_SKIP() << "the window is not a 32-bit one";
    struct Case {
        const char *name;
        int w, h;     // the frame
        int seed;     // the palette in force
        bool partial; // the palette changed in part, as a fade step may
    };
    const Case cases[] = {
        {"the front end's screen", 320, 240, 0, false},
        {"the same after a palette change", 320, 240, 11, false},
        {"after a change of a few colours", 320, 240, 23, true},
        {"a smaller frame, centred", 150, 101, 5, false},
        {"a width that is no multiple of sixteen", 37, 20, 9, false},
    };
    gm_screen_mode = 2;
    for (const Case &c : cases) {
        PALETTE p;
        make_palette(p, c.seed);
        if (c.partial)
            set_palette_range(p, 40, 90, FALSE);
        else
            set_palette(p);
        BITMAP *frame = make_frame(c.w, c.h);
        const int x = (SCREEN_W - 2 * c.w) >> 1, y = (SCREEN_H - 2 * c.h) >> 1;
        const SHOWN library = the_librarys(frame, x, y);
        scribble();
        gm_screen_blit(frame);
        const SHOWN mine = capture(x, y, 2 * c.w, 2 * c.h);
        EXPECT_EQ(differing(mine.image, library.image), 0) << c.name;
        EXPECT_EQ(differing(mine.screen, library.screen), 0) << c.name << ", the library's screen";
        // The library converts its whole screen afresh when the palette changes.
        PALETTE q;
        make_palette(q, c.seed + 17);
        set_palette(q);
        const SHOWN library_then = capture(x, y, 2 * c.w, 2 * c.h);
        the_librarys(frame, x, y);
        const SHOWN expected_then = capture(x, y, 2 * c.w, 2 * c.h);
        EXPECT_EQ(differing(library_then.image, expected_then.image), 0) << c.name << ", repainted";
        destroy_bitmap(frame);
    }
}

TEST(PresentDoubled32, LeavesWhatItCannotPlaceToTheLibrary)
{
    if (!_xwin.ximage || _xwin.ximage->bits_per_pixel != 32)
        GTEST_SKIP() << "the window is not a 32-bit one";
    struct Case {
        const char *name;
        int w, h, x, y;
    };
    const Case cases[] = {
        {"wider than the window", 330, 100, 0, 0},
        {"over the left edge", 100, 100, -2, 0},
        {"over the bottom", 100, 100, 0, 300},
    };
    for (const Case &c : cases) {
        BITMAP *frame = make_frame(c.w, c.h);
        EXPECT_FALSE(gm_present_doubled_32(frame, c.x, c.y)) << c.name;
        destroy_bitmap(frame);
    }
    BITMAP *deep = create_bitmap_ex(32, 20, 20);
    EXPECT_FALSE(gm_present_doubled_32(deep, 0, 0)) << "a frame of 32 bits";
    destroy_bitmap(deep);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
        return 2;
    install_timer();
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0)
        return 2;
    const int failed = RUN_ALL_TESTS();
    gm_release_present_buffer();
    return failed;
}

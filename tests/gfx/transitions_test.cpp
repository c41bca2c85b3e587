// transitions_test.cpp -- the pictures each transition presents, read back frame by frame:
// where the sliding halves are, the size of the squares, what is left on the display.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"
#include "gfx/transitions.h"
#include "store/config.h"

namespace {

constexpr int W = 320, H = 240;
constexpr int DISPLAY_COLOUR = 255; // the old display under a split-in; no source uses it
constexpr int OUTSIDE_COLOUR = 254; // source pixels beyond the top-left W x H

using FRAME = std::vector<uint8_t>;
std::vector<FRAME> gef_test_frames;

void capture_frame(BITMAP *b)
{
    FRAME f(static_cast<size_t>(b->w) * b->h);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            f[static_cast<size_t>(y) * b->w + x] = b->line[y][x];
    gef_test_frames.push_back(f);
}

int px(const FRAME &f, int x, int y) { return f[static_cast<size_t>(y) * W + x]; }

// Pixels of colour c counted from (x, y) in steps of (dx, dy) until another colour.
int run_of(const FRAME &f, int c, int x, int y, int dx, int dy)
{
    int n = 0;
    while (x >= 0 && x < W && y >= 0 && y < H && px(f, x, y) == c) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// The work bitmap at its real size, frames captured instead of shown, no retrace waits, and
// the library's display pointer put back after each test.
class GefTransitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        gef_init(W, H);
        gm_options.vsync = 0;
        gef_test_frames.clear();
        gm_present_hook = capture_frame;
        saved_screen = screen;
    }
    void TearDown() override
    {
        gm_present_hook = nullptr;
        screen = saved_screen;
        for (BITMAP *b : owned)
            destroy_bitmap(b);
        gef_exit();
        gef_test_frames.clear();
    }

    BITMAP *make(int w, int h, int colour)
    {
        BITMAP *b = create_bitmap_ex(8, w, h);
        clear_to_color(b, colour);
        owned.push_back(b);
        return b;
    }
    // A picture whose colour tells its row: 1 + y, never 0 and never the display's colour.
    BITMAP *rows_picture(int w = W, int h = H)
    {
        BITMAP *b = make(w, h, OUTSIDE_COLOUR);
        for (int y = 0; y < H; ++y)
            hline(b, 0, y, W - 1, 1 + y);
        return b;
    }
    // The display a split-in slides over: a doubled window whose top-left W x H is one colour.
    void big_display()
    {
        screen = make(2 * W, 2 * H, OUTSIDE_COLOUR);
        rectfill(screen, 0, 0, W - 1, H - 1, DISPLAY_COLOUR);
    }

    BITMAP *saved_screen = nullptr;
    std::vector<BITMAP *> owned;
};

const std::vector<int> offsets_120 = {0,   8,   15,  22,  29,  36,  42,  48,  54, 60,
                                      65,  70,  75,  80,  84,  88,  92,  96,  99, 102,
                                      105, 108, 110, 112, 114, 116, 117, 118, 119};

TEST(GefSplitOffsets, EaseFromFastToOnePixel)
{
    EXPECT_EQ(gef_split_offsets(120), offsets_120);
    struct CASE {
        int d;
        size_t frames;
        std::vector<int> first, last;
    };
    const CASE cases[] = {
        {160, 32, {0, 9, 18, 26}, {158, 159}},
        {320, 45, {0, 13, 25, 37}, {317, 319}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.d);
        const std::vector<int> s = gef_split_offsets(c.d);
        ASSERT_EQ(s.size(), c.frames);
        EXPECT_EQ(std::vector<int>(s.begin(), s.begin() + 4), c.first);
        EXPECT_EQ(std::vector<int>(s.end() - 2, s.end()), c.last);
    }
    EXPECT_TRUE(gef_split_offsets(0).empty());
    EXPECT_TRUE(gef_split_offsets(-5).empty());
    EXPECT_EQ(gef_split_offsets(1), std::vector<int>{0});
}

// Where each half is in a frame, read off the picture: the offset of the first half and of
// the second, measured from the gap each leaves (a gap of the cleared colour for the out
// variants, of the old display for the in variants).
struct SPLIT_CASE {
    const char *name;
    void (*run)(BITMAP *);
    int distance;
    int (*first_at)(const FRAME &);
    int (*second_at)(const FRAME &);
};

const SPLIT_CASE split_cases[] = {
    {"out horizontal", gef_split_out_horizontal, H / 2,
     [](const FRAME &f) { return run_of(f, 0, 0, H / 2 - 1, 0, -1); },
     [](const FRAME &f) { return run_of(f, 0, 0, H / 2, 0, 1); }},
    {"out horizontal b", gef_split_out_horizontal_b, W,
     [](const FRAME &f) { return run_of(f, 0, W - 1, 0, -1, 0); },
     [](const FRAME &f) { return run_of(f, 0, 0, H / 2, 1, 0); }},
    {"in horizontal", gef_split_in_horizontal, H / 2,
     [](const FRAME &f) { return H / 2 - run_of(f, DISPLAY_COLOUR, 0, H / 2 - 1, 0, -1); },
     [](const FRAME &f) { return H / 2 - run_of(f, DISPLAY_COLOUR, 0, H / 2, 0, 1); }},
    {"out vertical", gef_split_out_vertical, W / 2,
     [](const FRAME &f) { return run_of(f, 0, W / 2 - 1, 0, -1, 0); },
     [](const FRAME &f) { return run_of(f, 0, W / 2, 0, 1, 0); }},
    {"in vertical", gef_split_in_vertical, W / 2,
     [](const FRAME &f) { return W / 2 - run_of(f, DISPLAY_COLOUR, W / 2 - 1, 0, -1, 0); },
     [](const FRAME &f) { return W / 2 - run_of(f, DISPLAY_COLOUR, W / 2, 0, 1, 0); }},
};

TEST_F(GefTransitionTest, SplitHalvesMoveByEasedOffsets)
{
    for (const SPLIT_CASE &c : split_cases) {
        SCOPED_TRACE(c.name);
        gef_test_frames.clear();
        big_display();
        c.run(rows_picture());
        std::vector<int> first, second;
        for (const FRAME &f : gef_test_frames) {
            first.push_back(c.first_at(f));
            second.push_back(c.second_at(f));
        }
        const std::vector<int> expected = gef_split_offsets(c.distance);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second, expected);
    }
    EXPECT_EQ(gef_split_offsets(H / 2), offsets_120);
}

TEST_F(GefTransitionTest, SplitHalvesKeepTheirPicture)
{
    // Halfway through a horizontal split-out the top half has moved up by s rows and the
    // bottom half down by s: the rows shown are the source's rows shifted, not stretched.
    BITMAP *source = rows_picture();
    gef_split_out_horizontal(source);
    ASSERT_EQ(gef_test_frames.size(), 29u);
    const FRAME &f = gef_test_frames[9]; // offset 60
    EXPECT_EQ(px(f, 5, 0), 1 + 60);
    EXPECT_EQ(px(f, 5, H / 2 - 61), 1 + H / 2 - 1);
    EXPECT_EQ(px(f, 5, H / 2 + 60), 1 + H / 2);
    EXPECT_EQ(px(f, 5, H - 1), 1 + H - 1 - 60);
}

TEST_F(GefTransitionTest, SplitOutLeavesDisplayCleared)
{
    for (auto run :
         {gef_split_out_horizontal, gef_split_out_horizontal_b, gef_split_out_vertical}) {
        big_display();
        run(rows_picture());
        int lit = 0;
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
                lit += getpixel(screen, x, y) != 0;
        EXPECT_EQ(lit, 0);
    }
    screen = nullptr; // no display at all: nothing to clear, nothing to crash
    gef_split_out_vertical(rows_picture());
    EXPECT_EQ(gef_test_frames.size(), 29u + 45u + 32u + 32u);
}

TEST_F(GefTransitionTest, SplitInEndsWithTwoPixelSeamOfOldDisplay)
{
    struct CASE {
        const char *name;
        bool display;
        int seam_colour;
    };
    for (const CASE &c :
         {CASE{"doubled display", true, DISPLAY_COLOUR}, CASE{"no display", false, 0}}) {
        SCOPED_TRACE(c.name);
        gef_test_frames.clear();
        if (c.display)
            big_display();
        else
            screen = nullptr;
        gef_split_in_horizontal(rows_picture());
        ASSERT_FALSE(gef_test_frames.empty());
        const FRAME &last = gef_test_frames.back();
        for (int x : {0, W / 2, W - 1}) {
            EXPECT_EQ(px(last, x, H / 2 - 2), 1 + H / 2 - 1); // top half one row short
            EXPECT_EQ(px(last, x, H / 2 - 1), c.seam_colour);
            EXPECT_EQ(px(last, x, H / 2), c.seam_colour);
            EXPECT_EQ(px(last, x, H / 2 + 1), 1 + H / 2); // bottom half one row short
        }
    }
}

// Every transition covers only the top-left W x H of a larger source, and never shows
// the pixels beyond it.
TEST_F(GefTransitionTest, LargerSourceIsCutToTopLeft)
{
    const struct {
        const char *name;
        void (*run)(BITMAP *);
    } cases[] = {
        {"split out horizontal", gef_split_out_horizontal},
        {"split out horizontal b", gef_split_out_horizontal_b},
        {"split in horizontal", gef_split_in_horizontal},
        {"split out vertical", gef_split_out_vertical},
        {"split in vertical", gef_split_in_vertical},
        {"pixelize out", gef_pixelize_out},
        {"pixelize in", gef_pixelize_in},
    };
    BITMAP *source = rows_picture(640, 480);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gef_test_frames.clear();
        screen = nullptr;
        c.run(source);
        ASSERT_FALSE(gef_test_frames.empty());
        int outside = 0;
        for (const FRAME &f : gef_test_frames) {
            ASSERT_EQ(f.size(), static_cast<size_t>(W) * H);
            for (uint8_t p : f)
                outside += p == OUTSIDE_COLOUR;
        }
        EXPECT_EQ(outside, 0);
    }
}

// A source whose every pixel differs from its neighbours, so each square's size shows.
BITMAP *checker_source(BITMAP *b)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            putpixel(b, x, y, 1 + (x + y) % 250);
    return b;
}

// The square size of a pixelize frame, checked against the whole picture: every pixel
// has the colour of the source at its square's top-left corner.
int square_size(const FRAME &f, BITMAP *source)
{
    const int n = run_of(f, px(f, 0, 0), 0, 0, 1, 0);
    if (run_of(f, px(f, 0, 0), 0, 0, 0, 1) != (n < H ? n : H))
        return -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (px(f, x, y) != getpixel(source, x / n * n, y / n * n))
                return -1;
    return n;
}

TEST_F(GefTransitionTest, PixelizeSquareSizes)
{
    struct CASE {
        const char *name;
        void (*run)(BITMAP *);
        std::vector<int> sizes;
    };
    const CASE cases[] = {
        {"out", gef_pixelize_out, {2, 3, 4, 6, 9, 13, 19, 28, 42, 63, 94, 141, 211, 316}},
        {"in", gef_pixelize_in, {320, 160, 80, 40, 20, 10, 5, 3, 2}},
    };
    BITMAP *source = checker_source(make(W, H, 0));
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gef_test_frames.clear();
        c.run(source);
        std::vector<int> sizes;
        for (const FRAME &f : gef_test_frames)
            sizes.push_back(square_size(f, source));
        EXPECT_EQ(sizes, c.sizes);
    }
    // The last step out shows two squares: one 316 wide and a strip of 4 at the right.
    gef_test_frames.clear();
    gef_pixelize_out(source);
    const FRAME &last = gef_test_frames.back();
    EXPECT_EQ(run_of(last, px(last, 0, 0), 0, H - 1, 1, 0), 316);
    EXPECT_EQ(run_of(last, px(last, 316, 0), 316, H - 1, 1, 0), 4);
}

TEST(GefStretchPixel, FillsSquareWithItsCornerColour)
{
    struct CASE {
        const char *name;
        int x, y, n;
        const char *expected; // the 6 x 4 bitmap afterwards, row by row
    };
    // The bitmap starts with every pixel its own colour: rows ABCDEF, GHIJKL, MNOPQR, STUVWX.
    const CASE cases[] = {
        {"inside", 1, 1, 2,
         "ABCDEF"
         "GHHJKL"
         "MHHPQR"
         "STUVWX"},
        {"clipped at the edge", 4, 2, 5,
         "ABCDEF"
         "GHIJKL"
         "MNOPQQ"
         "STUVQQ"},
        {"corner outside the bitmap", -1, -1, 3,
         "ABCDEF"
         "GHIJKL"
         "MNOPQR"
         "STUVWX"},
        {"corner past the far edge", 6, 0, 3,
         "ABCDEF"
         "GHIJKL"
         "MNOPQR"
         "STUVWX"},
        {"no size", 0, 0, 0,
         "ABCDEF"
         "GHIJKL"
         "MNOPQR"
         "STUVWX"},
        {"huge size", 3, 1, 0x7fffffff,
         "ABCDEF"
         "GHIJJJ"
         "MNOJJJ"
         "STUJJJ"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        BITMAP *b = create_bitmap_ex(8, 6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                putpixel(b, x, y, 'A' + y * 6 + x);
        gef_stretch_pixel(b, c.x, c.y, c.n);
        std::string got;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                got += static_cast<char>(getpixel(b, x, y));
        EXPECT_EQ(got, c.expected);
        destroy_bitmap(b);
    }
}

} // namespace

// display_test.cpp -- the doubling a doubled window presents through must give exactly the
// library's stretch to twice the size, whatever the picture's width; and the frame wait.
#include <allegro.h>
#include <gtest/gtest.h>

#include "display/display.h"
#include "display/wait_clock.h"
#include "store/config.h"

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

// The multiples offered for a desktop: a window needs room for its frame inside the desktop,
// a full-screen picture may fill it exactly.
TEST(ScreenScale, LargestWholeMultipleThatFitsTheDesktop)
{
    struct CASE {
        int desk_w, desk_h, w, h;
        int window, full;
    };
    const CASE cases[] = {
        {1920, 1080, 320, 240, 4, 4},
        {1920, 1200, 320, 240, 4, 5},
        {1024, 768, 320, 240, 3, 3},
        {1024, 768, 640, 480, 1, 1},
        {640, 480, 320, 240, 1, 2},
        {641, 481, 320, 240, 2, 2},
        {3840, 2160, 320, 240, 8, 9},
        {1280, 1024, 640, 480, 1, 2},
        {0, 0, 320, 240, 1, 1},
        {300, 200, 320, 240, 1, 1},
        {100000, 100000, 320, 240, 16, 16},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.desk_w << "x" << c.desk_h << " for " << c.w << "x" << c.h);
        EXPECT_EQ(gm_window_scale_fit(c.desk_w, c.desk_h, c.w, c.h), c.window);
        EXPECT_EQ(gm_full_scale_fit(c.desk_w, c.desk_h, c.w, c.h), c.full);
    }
}

// The Graphics menu goes Windowed, x2, ... the largest window, Full Screen, and stops at
// both ends.
TEST(ScreenScale, MenuStepsThroughTheWindowsThatFitThenFullScreen)
{
    struct CASE {
        int desk_w, desk_h, mode, step, next;
    };
    const int F = GM_SCREEN_FULL;
    const CASE cases[] = {
        {1920, 1080, 1, -1, 1},
        {1920, 1080, 1, 1, 2},
        {1920, 1080, 2, 1, 3},
        {1920, 1080, 3, 1, 4},
        {1920, 1080, 4, 1, F},
        {1920, 1080, F, 1, F},
        {1920, 1080, F, -1, 4},
        {1920, 1080, 4, -1, 3},
        {1920, 1080, 2, -1, 1},
        {1024, 768, 3, 1, F},
        {1024, 768, F, -1, 3},
        // A multiple kept from a bigger desktop steps down to what this one offers.
        {1024, 768, 6, -1, 3},
        {1024, 768, 6, 1, 6},
        // No doubled window on a small desktop: the plain window or full screen.
        {640, 480, 1, 1, F},
        {640, 480, F, -1, 1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.desk_w << "x" << c.desk_h << " mode " << c.mode << " step " << c.step);
        EXPECT_EQ(gm_step_screen_mode(c.mode, c.step, c.desk_w, c.desk_h), c.next);
    }
}

TEST(ScreenScale, MenuNamesTheMode)
{
    EXPECT_STREQ(gm_screen_mode_name(1), "Windowed");
    EXPECT_STREQ(gm_screen_mode_name(2), "Windowed (2x)");
    EXPECT_STREQ(gm_screen_mode_name(5), "Windowed (5x)");
    EXPECT_STREQ(gm_screen_mode_name(GM_SCREEN_FULL), "Full Screen");
}

TEST(DisplayDoubling, EveryPixelBecomesTheLibrarysTwoByTwoSquare)
{
    struct Case {
        const char *name;
        int w, h; // the picture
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

// The frame wait on the test clock: deadlines one whole period apart from the first wait,
// a frame drawn within its period waits for its deadline, and a stall starts a new series
// instead of racing through the frames it missed.
TEST(FrameWait, DeadlinesStayWholePeriodsApartAndAStallStartsANewSeries)
{
    PALETTE black{};
    const int8_t mode = gm_screen_mode;
    gm_screen_mode = 0; // sets no display: only the rate for a 240-line screen
    gm_gfx_mode(320, 240, black);
    gm_screen_mode = mode;
    ASSERT_EQ(gm_frame_rate(), 60);
    const int64_t period = 1000000000 / 60;
    // Start a series well away from whatever the tests before left.
    gm_rest(1000);
    gm_wait_retrace();
    const int64_t first = gm_clock_ns();
    struct STEP {
        const char *name;
        int work_ms;     // time spent drawing before the wait
        int64_t ends_at; // where the wait leaves the clock, from `first`
    };
    const STEP steps[] = {
        {"no work: one period on", 0, period},
        {"work within the period: still its deadline", 10, 2 * period},
        {"no drift over frames", 0, 3 * period},
        {"a stall of 100 ms: no wait at once", 100, 3 * period + 100000000},
        {"then a period from the stall", 0, 4 * period + 100000000},
    };
    for (const STEP &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.work_ms)
            gm_rest(s.work_ms);
        gm_wait_retrace();
        EXPECT_EQ(gm_clock_ns() - first, s.ends_at);
    }
}

namespace {
int frames_seen = 0;
void see_frame(BITMAP *) { frames_seen++; }
} // namespace

// A screen that waits presents a frame only when it is not the one presented last: a pixel
// differs, the palette in force differs, or another frame was presented in between. The
// hook a test watches through still sees every frame.
TEST(PresentChanged, PresentsOnlyAFrameUnlikeTheOnePresentedLast)
{
    enum ACTION { SAME, PIXEL, PALETTE_CHANGED, OTHER_PRESENTED, OTHER_SIZE, FIRST_AGAIN };
    struct STEP {
        const char *name;
        ACTION action;
        bool presented;
    };
    const STEP steps[] = {
        {"a frame after others", OTHER_PRESENTED, true},
        {"the same again", SAME, false},
        {"and again", SAME, false},
        {"one pixel changed", PIXEL, true},
        {"the same again", SAME, false},
        {"the palette changed", PALETTE_CHANGED, true},
        {"the same again", SAME, false},
        {"another frame presented in between", OTHER_PRESENTED, true},
        {"the same again", SAME, false},
        {"a frame of another size", OTHER_SIZE, true},
        {"the first frame again", FIRST_AGAIN, true},
    };
    BITMAP *frame = make_picture(320, 240), *other = make_picture(320, 240);
    BITMAP *small = make_picture(160, 120);
    PALETTE palette;
    get_palette(palette);
    frames_seen = 0;
    gm_present_hook = see_frame;
    for (const STEP &s : steps) {
        SCOPED_TRACE(s.name);
        BITMAP *shown = frame;
        switch (s.action) {
        case SAME:
        case FIRST_AGAIN: break;
        case PIXEL: putpixel(frame, 319, 239, getpixel(frame, 319, 239) + 1); break;
        case PALETTE_CHANGED:
            palette[5].r = static_cast<unsigned char>((palette[5].r + 1) & 63);
            set_palette_range(palette, 0, PAL_SIZE - 1, FALSE);
            break;
        case OTHER_PRESENTED: gm_screen_blit(other); break;
        case OTHER_SIZE: shown = small; break;
        }
        const long changed = gm_changed_frames, unchanged = gm_unchanged_frames;
        const int seen = frames_seen;
        gm_present_changed(shown);
        EXPECT_EQ(gm_changed_frames - changed, s.presented ? 1 : 0);
        EXPECT_EQ(gm_unchanged_frames - unchanged, s.presented ? 0 : 1);
        EXPECT_EQ(frames_seen - seen, 1) << "the hook sees every frame";
    }
    gm_present_hook = nullptr;
    gm_release_present_buffer();
    destroy_bitmap(frame);
    destroy_bitmap(other);
    destroy_bitmap(small);
}

// effects_test.cpp -- the flying blocks: launch speeds, the first step of growth and fall,
// leaving the canvas, the ring of 256 slots and drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "core/game.h"
#include "core/random.h"
#include "core/runs.h"
#include "gfx/effects.h"
#include "support/test_theme.h"

namespace {

// Drives the effect blocks through their whole life: launch into a ring slot, movement, drawing
// and the end of the flight. Each test starts from a freshly built theme and a reset pool, then
// either launches blocks through the game's own functions or writes slots by hand to fix the
// numbers. Expected values come from worked arithmetic, from the library's own stretched drawing,
// or from a second pool filled directly. The removal queue is global, so the last test also checks
// that moving or drawing the pool empties it.
class EffectBlocks : public testing::Test {
protected:
    GM_THEME theme{};
    // One pool serves all the tests, so without the reset in SetUp the blocks and ring position of
    // one test would carry over into the next.
    static EFFECT_POOL pool;

    void SetUp() override
    {
        build_test_theme(&theme);
        initialize_effect_blocks(&pool);
    }
    void TearDown() override { destroy_test_theme(&theme); }

    // A block placed by hand, 16 pixels wide, that neither grows nor falls faster.
    static EFFECT_BLOCK still_block(float x, float y, float vx, float vy)
    {
        // Zeroing leaves growth and gravity at nothing, which is what keeps the block still. It
        // also leaves draw_x and draw_y at 0 until a move or the test sets them.
        EFFECT_BLOCK b{};
        b.x = x;
        b.y = y;
        b.vx = vx;
        b.vy = vy;
        b.size = 16;
        b.draw_size = 16;
        b.colour = 1;
        b.active = 1;
        return b;
    }
};
EFFECT_POOL EffectBlocks::pool;

TEST_F(EffectBlocks, LaunchThrowsAwayFromTheWellsMiddle)
{
    struct Case {
        const char *name;
        int screen_w, screen_h, well_w, column, launch_x;
        std::set<float> vx, vy;
    };
    const std::set<float> up = {-4, -3, -2};
    // The sideways speed is the column less half the well's width, rounded down, plus 0 or 1:
    // column 5 of 6 gives 5 - 3 = 2 or 3, and column 6 of 7 gives 6 - 3 = 3 or 4. A canvas of
    // twice the size doubles both speeds.
    const Case cases[] = {
        {"column 0", 320, 240, 6, 0, 16, {-3, -2}, up},
        {"column 1", 320, 240, 6, 1, 32, {-2, -1}, up},
        {"column 2", 320, 240, 6, 2, 48, {-1, 0}, up},
        {"column 3", 320, 240, 6, 3, 64, {0, 1}, up},
        {"column 4", 320, 240, 6, 4, 80, {1, 2}, up},
        {"column 5", 320, 240, 6, 5, 96, {2, 3}, up},
        {"against the canvas's left edge", 320, 240, 6, 0, 0, {-3, -2}, up},
        {"last column of a 7-wide well", 320, 240, 7, 6, 112, {3, 4}, up},
        {"doubled canvas", 640, 480, 6, 0, 32, {-6, -4}, {-8, -6, -4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        theme.screen_w = static_cast<uint16_t>(c.screen_w);
        theme.screen_h = static_cast<uint16_t>(c.screen_h);
        theme.well_w = c.well_w;
        std::set<float> vx, vy;
        // A fixed seed makes the 64 launches repeatable. The sets must match exactly, so each
        // listed speed has to turn up at least once and no other may.
        zel_seed(7);
        for (int i = 0; i < 64; i++) {
            generate_effect_block(&theme, &pool, c.launch_x, 40, c.column, 1);
            // A launch fills slot next and then steps next down, so the newest block lies one
            // above it; the modulo covers the wrap, where next = 255 means slot 0.
            const EFFECT_BLOCK &b = pool.block[(pool.next + 1) % EFFECT_BLOCK_COUNT];
            vx.insert(b.vx);
            vy.insert(b.vy);
        }
        EXPECT_EQ(vx, c.vx);
        EXPECT_EQ(vy, c.vy);
    }
}

TEST_F(EffectBlocks, FirstStepsGrowAboutTheCentreAndFallFaster)
{
    // The pool was just reset, so this first launch lands in slot 0.
    generate_effect_block(&theme, &pool, 100, 60, 3, 4);
    EFFECT_BLOCK *b = &pool.block[0];
    const float vx = b->vx, vy = b->vy;
    EXPECT_EQ(b->draw_size, 16);

    move_effect_block(&theme, b);
    EXPECT_FLOAT_EQ(b->size, 18);
    EXPECT_EQ(b->draw_size, 18);
    // The size grew by 2, so the corner moves back by 1 on top of the speed, which keeps the
    // growth centred.
    EXPECT_FLOAT_EQ(b->x, 100 + vx - 1);
    EXPECT_FLOAT_EQ(b->y, 60 + vy - 1);
    EXPECT_EQ(b->draw_x, static_cast<int>(100 + vx - 1));
    EXPECT_FLOAT_EQ(b->vy, vy + 1.25f) << "the first step raises gravity by a quarter";

    move_effect_block(&theme, b);
    // Growth goes from 2 to 2 * 9 / 8 = 2.25, so the size is 18 + 2.25, and the drawn size drops
    // the fraction.
    EXPECT_FLOAT_EQ(b->size, 20.25f) << "growth rises by an eighth";
    EXPECT_EQ(b->draw_size, 20);
    EXPECT_FLOAT_EQ(b->vy, vy + 1.25f + 1.25f * 9 / 8);

    clear_to_color(theme.canvas, 0);
    draw_effect_block(&theme, b);
    // The picture covers s pixels each way, so x + s - 1 is the last one painted and x + s must
    // still be background.
    const int x = b->draw_x, y = b->draw_y, s = b->draw_size;
    EXPECT_EQ(getpixel(theme.canvas, x, y), TEST_BLOCK_COLOUR + 4);
    EXPECT_EQ(getpixel(theme.canvas, x + s - 1, y + s - 1), TEST_BLOCK_COLOUR + 4);
    EXPECT_EQ(getpixel(theme.canvas, x + s, y), 0);
    EXPECT_EQ(getpixel(theme.canvas, x, y + s), 0);
}

TEST_F(EffectBlocks, LeavingTheCanvasSidewaysOrBelowEndsTheFlight)
{
    struct Case {
        const char *name;
        float x, y, vx, vy;
        bool still_flying;
        int draw_x;
    };
    // The blocks are 16 wide on a 320 x 240 canvas. On the right, x = 320 still flies and 323 does
    // not; on the left, -15 leaves one pixel column showing while -17 leaves none. There is no
    // limit above, since a block thrown up falls back. The last case moves to -0.5, which is drawn
    // at 0 rather than -1.
    const Case cases[] = {
        {"past the right edge", 318, 100, 5, 0, false, 323},
        {"onto the right edge", 315, 100, 5, 0, true, 320},
        {"wholly past the left edge", -10, 100, -7, 0, false, -17},
        {"half past the left edge", -10, 100, -5, 0, true, -15},
        {"below the bottom", 100, 238, 0, 5, false, 100},
        {"high above the top", 100, -500, 0, -10, true, 100},
        {"cut toward zero", 0.5f, 100, -1, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EFFECT_BLOCK b = still_block(c.x, c.y, c.vx, c.vy);
        move_effect_block(&theme, &b);
        EXPECT_EQ(b.active != 0, c.still_flying);
        EXPECT_EQ(b.draw_x, c.draw_x) << "the last step is finished";
        const float x = b.x, y = b.y;
        move_effect_block(&theme, &b);
        // The comparison works both ways: a finished block must stay put, and one still flying
        // must move again.
        EXPECT_EQ(b.x != x || b.y != y, c.still_flying) << "a finished block is not moved again";
    }
}

TEST_F(EffectBlocks, RingIsWalkedDownwardAndThe257thLaunchTakesSlotZero)
{
    // The launch position doubles as the launch's number, so draw_x tells which launch a slot
    // holds. Launch 1 takes slot 0, launch 2 slot 255, launch 256 slot 1, and launch 257 slot 0
    // again.
    for (int n = 1; n <= 257; n++)
        generate_effect_block(&theme, &pool, n, 0, 0, 1);
    EXPECT_EQ(pool.block[0].draw_x, 257);
    EXPECT_EQ(pool.block[255].draw_x, 2);
    EXPECT_EQ(pool.block[1].draw_x, 256);
    EXPECT_EQ(pool.next, 255);
    int active = 0;
    for (const EFFECT_BLOCK &b : pool.block)
        active += b.active;
    EXPECT_EQ(active, 256);

    initialize_effect_blocks(&pool);
    EXPECT_EQ(pool.next, 0);
    for (const EFFECT_BLOCK &b : pool.block)
        EXPECT_EQ(b.active, 0);
}

TEST_F(EffectBlocks, DrawsActiveSlotsInOrderAndNothingElse)
{
    // Slots 0 and 255 overlap from x = 14 to 25, so the pixel at 20 shows which was painted later,
    // while the one at 11 belongs to slot 0 alone.
    pool.block[0] = still_block(10, 10, 0, 0);
    pool.block[255] = still_block(14, 10, 0, 0);
    pool.block[255].colour = 2;
    pool.block[3] = still_block(100, 100, 0, 0);
    pool.block[3].active = 0;
    pool.block[4] = still_block(150, 100, 0, 0);
    pool.block[4].colour = 9; // no such image
    pool.block[5] = still_block(200, 100, 0, 0);
    pool.block[5].colour = -1;
    // Drawing goes by draw_x and draw_y, which a move would normally set; no move runs here, so
    // they are filled in by hand.
    for (EFFECT_BLOCK &b : pool.block) {
        b.draw_x = static_cast<int>(b.x);
        b.draw_y = static_cast<int>(b.y);
    }
    clear_to_color(theme.canvas, 0);
    draw_effect_blocks(&theme, &pool);
    EXPECT_EQ(getpixel(theme.canvas, 11, 11), TEST_BLOCK_COLOUR + 1);
    EXPECT_EQ(getpixel(theme.canvas, 20, 11), TEST_BLOCK_COLOUR + 2) << "slot 255 is drawn last";
    EXPECT_EQ(getpixel(theme.canvas, 108, 108), 0);
    EXPECT_EQ(getpixel(theme.canvas, 158, 108), 0);
    EXPECT_EQ(getpixel(theme.canvas, 208, 108), 0);
}

// Pools as a busy battle leaves them: blocks of every size over each other, across and
// past every edge, some finished or of no picture, drawn from gem-shaped pictures (rows of
// changing widths, empty rows, a hole, one taller than wide). Whatever shortcuts the
// drawing takes, the canvas must end as the library's masked stretch of each active block
// in slot order leaves it.
TEST_F(EffectBlocks, RandomPoolsDrawAsEachBlockPaintedInSlotOrder)
{
    // The first and last rows stay empty and the rows widen toward the middle: at 16 x 16, row 1
    // is inset by 3 and row 8 by 0. Colours span 9 values from the base, so bases 10 apart never
    // share one.
    auto gem = [](int w, int h, int colour, bool hole) {
        BITMAP *b = create_bitmap(w, h);
        clear_to_color(b, 0);
        for (int y = 1; y < h - 1; y++) {
            const int inset = y < h / 2 ? (h / 2 - y) / 2 : (y - h / 2) / 2;
            for (int x = inset; x < w - inset; x++)
                putpixel(b, x, y, colour + (x + 3 * y) % 9);
        }
        if (hole)
            putpixel(b, w / 2, h / 2, 0);
        return b;
    };
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        // The theme's pointer is about to be replaced, so the old picture has to be released
        // first.
        destroy_bitmap(theme.block_image[i]);
        theme.block_image[i] = gem(i == 5 ? 12 : 16, i == 5 ? 20 : 16, 20 + 10 * i, i == 3);
    }
    BITMAP *library = create_bitmap(320, 240);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // A small generator of its own gives the same pools on every run. It advances the loop's
        // copy of the seed and takes the higher bits of each value.
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
        };
        for (EFFECT_BLOCK &b : pool.block) {
            b = still_block(0, 0, 0, 0);
            b.active = next(10) != 0;
            b.colour = next(9) - 1; // -1 and 7 name no picture
            // x runs from -70 to 329 and y from -70 to 249, so blocks can cross or miss any edge
            // of the canvas.
            b.draw_x = next(400) - 70;
            b.draw_y = next(320) - 70;
            const int kind = next(20);
            // About one block in twenty gets a size of -1, 0 or 1 and another one in twenty a size
            // from 257 to 316; the rest run from 1 to 140.
            b.draw_size = kind == 0 ? next(3) - 1 : kind == 1 ? 257 + next(60) : 1 + next(140);
        }
        // The background uses colours 1 to 13, below the pictures' 20 and up and never 0, so a
        // transparent pixel painted by mistake shows as a difference.
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                putpixel(theme.canvas, x, y, 1 + (x * 7 + y * 3) % 13);
        // The copy must be taken before drawing, so that both canvases start from the same
        // background.
        blit(theme.canvas, library, 0, 0, 0, 0, 320, 240);
        draw_effect_blocks(&theme, &pool);
        for (const EFFECT_BLOCK &b : pool.block)
            if (b.active && b.colour >= 0 && b.colour < GM_THEME_BLOCKS && b.draw_size > 0)
                stretch_sprite(library, theme.block_image[b.colour], b.draw_x, b.draw_y,
                               b.draw_size, b.draw_size);
        // Differences are counted and checked once, so a failure reports one number instead of a
        // message for each pixel.
        int differing = 0;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                differing += getpixel(theme.canvas, x, y) != getpixel(library, x, y);
        EXPECT_EQ(differing, 0);
    }
    destroy_bitmap(library);
}

// On a canvas under 320 x 240 a block has neither sideways speed nor gravity: it hovers and
// grows, and must still end its flight instead of growing without bound.
TEST_F(EffectBlocks, BlocksOnASmallCanvasStillEndTheirFlight)
{
    theme.screen_w = 160;
    theme.screen_h = 120;
    generate_effect_block(&theme, &pool, 40, 40, 0, 3);
    EFFECT_BLOCK *b = &pool.block[0];
    int steps = 0;
    // The cap of 1000 steps turns a flight that never ends into a failed check instead of a hang.
    for (; b->active && steps < 1000; steps++) {
        move_effect_block(&theme, b);
        draw_effect_block(&theme, b);
    }
    EXPECT_EQ(b->active, 0);
    EXPECT_GT(steps, 20) << "an ordinary flight is not cut short";
}

// The blocks the rules removed are launched when the ring is next moved or drawn, in the
// order removed, from the removed cell's place in its player's well, with the chance drawn at
// the removal. More removals than slots leave the ring as launching each at once would have.
TEST_F(EffectBlocks, RemovedBlocksLaunchAsIfLaunchedAtOnce)
{
    struct Case {
        const char *name;
        int removed;
        bool by_move;
    };
    const Case cases[] = {
        {"three, taken by the move", 3, true},
        {"three, taken by the drawing", 3, false},
        {"a whole ring and more", EFFECT_BLOCK_COUNT + 37, true},
        {"twice the ring and more", 2 * EFFECT_BLOCK_COUNT + 5, false},
    };
    static EFFECT_POOL at_once;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        initialize_effect_blocks(&pool);
        initialize_effect_blocks(&at_once);
        // Starting at 17 makes the longer cases wrap at an uneven place: three launches fill slots
        // 17, 16 and 15 and leave next at 14, while 293 launches leave it at 236.
        pool.next = at_once.next = 17; // a ring already under way
        for (int i = 0; i < c.removed; i++) {
            // The count goes on rising past REMOVED_BLOCK_SLOTS, and the modulo then writes newer
            // removals over the oldest.
            GM_REMOVED_BLOCK &b =
                gm_removed_blocks.block[gm_removed_blocks.count % REMOVED_BLOCK_SLOTS];
            b = GM_REMOVED_BLOCK{
                static_cast<uint8_t>(i % 2), i % 6, i % 16, 1 + i % 6, i % 2, i % 3};
            gm_removed_blocks.count++;
            const int p = i % 2;
            // The same removal launched directly, at the cell's pixel position. For i = 19 that is
            // player 1, column 1, row 3, and the hidden rows are taken off because well_y is the
            // top of the visible well.
            launch_effect_block(&theme, &at_once, theme.well_x[p] + (i % 6) * theme.block_w,
                                theme.well_y[p] + (i % 16 - HIDDEN_ROWS) * theme.block_h, i % 6,
                                1 + i % 6, i % 2, i % 3);
        }
        // The pool under test goes first because this call empties the global queue; moving
        // at_once before it would launch the removed blocks there a second time.
        if (c.by_move)
            move_effect_blocks(&theme, &pool);
        else
            draw_effect_blocks(&theme, &pool);
        // The move launches the blocks and also steps them, so the reference needs the same step;
        // drawing only launches them.
        if (c.by_move)
            move_effect_blocks(&theme, &at_once);
        EXPECT_EQ(gm_removed_blocks.count, 0);
        EXPECT_EQ(pool.next, at_once.next);
        // Whole slots are compared, so speed, size and colour must agree as well as position, in
        // finished and unused slots too.
        EXPECT_EQ(std::memcmp(pool.block, at_once.block, sizeof pool.block), 0);
    }
}

} // namespace

// animation_test.cpp -- frame loops: the frame shown for a tick, frame editing orders,
// ANI streams read and written byte for byte, and damaged streams refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/animation.h"
#include "support/test_files.h"

namespace {

// An animation of 4 x 4 frames; frame i is filled with colours[i], so a frame's colour
// names it.
struct AnimationFixture : testing::Test {
    // Zeroed, so a test can use the record before create_animation has run on it.
    ANIMATION a{};
    BITMAP *target = nullptr;
    void SetUp() override { target = create_bitmap(8, 8); }
    void TearDown() override
    {
        destroy_animation(&a);
        destroy_bitmap(target);
    }
    // The record starts with no frames, so the order of colours is the order of the frames.
    void make(std::vector<int> colours, int delay = 0)
    {
        create_animation(&a, 4, 4);
        a.delay = static_cast<uint8_t>(delay);
        for (int c : colours)
            add(c);
    }
    void add(int colour)
    {
        BITMAP *b = create_bitmap(4, 4);
        clear_to_color(b, colour);
        // The frame must hold its own pixels: b is destroyed right after, and the tests still read
        // the frame.
        animation_add_frame(&a, b);
        destroy_bitmap(b);
    }
    // The colour seen on the target, or -1 when the draw reports 0. The frame is drawn at (2, 2),
    // so (3, 3) shows its pixel (1, 1); clearing first keeps an earlier draw from passing for this
    // one.
    int shown(uint32_t tick)
    {
        clear_to_color(target, 0);
        return draw_animation(&a, tick, target, 2, 2) ? getpixel(target, 3, 3) : -1;
    }
    // Reads the frames straight from the record, by index, so neither delay nor drawing plays a
    // part.
    std::vector<int> frames()
    {
        std::vector<int> out;
        for (int i = 0; i < a.frame_count; i++)
            out.push_back(getpixel(a.frame[i], 1, 1));
        return out;
    }
};

using AnimationPlayTest = AnimationFixture;
using AnimationEditTest = AnimationFixture;
using AnimationStreamTest = AnimationFixture;

TEST_F(AnimationPlayTest, FrameForTickFollowsTheDelay)
{
    struct CASE {
        int delay;
        uint32_t tick;
        int frame;
    };
    // The frame is tick / delay, wrapped at six frames, and delay 0 counts as 1. With delay 4,
    // tick 23 gives 5, and tick 24 gives 6, which wraps to 0. Tick 256 gives 256 % 6 = 4, where
    // its low eight bits alone would give 0.
    const CASE cases[] = {
        {0, 0, 0},           {0, 5, 5},  {0, 6, 0},  {0, 7, 1},   {1, 7, 1}, {4, 3, 0},
        {4, 4, 1},           {4, 23, 5}, {4, 24, 0}, {0, 256, 4}, // the drawing takes the whole tick
        {0, 0xffffffffu, 3},
    };
    make({10, 11, 12, 13, 14, 15});
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " tick " << c.tick);
        a.delay = static_cast<uint8_t>(c.delay);
        EXPECT_EQ(shown(c.tick), 10 + c.frame);
    }
    a.delay = 0;
    // get_animation takes the low eight bits only: 256 is tick 0 again.
    EXPECT_EQ(get_animation(&a, static_cast<uint8_t>(256)), a.frame[0]);
    EXPECT_EQ(get_animation(&a, 7), a.frame[1]);
    // By index, whatever the delay: the frame itself, not a copy.
    a.delay = 4;
    EXPECT_EQ(get_animation_frame(&a, 0), a.frame[0]);
    EXPECT_EQ(get_animation_frame(&a, 5), a.frame[5]);
}

TEST_F(AnimationPlayTest, EmptyAnimationsDrawNothing)
{
    // The record is still all zero here; below, it has a size but no frames. Both must draw
    // nothing.
    EXPECT_EQ(shown(0), -1);
    EXPECT_EQ(get_animation(&a, 0), nullptr);
    create_animation(&a, 4, 4);
    EXPECT_EQ(shown(3), -1);
    EXPECT_EQ(draw_animation_trans(&a, 0, target, 0, 0), 0);
    EXPECT_EQ(draw_animation_frame(&a, 0, target, 0, 0), 0);

    make({10, 11});
    // Tick 1 picks the second frame, whose own colour 11 gives way to 77.
    EXPECT_EQ(draw_animation_solid(&a, 1, target, 0, 0, 77), 1);
    EXPECT_EQ(getpixel(target, 1, 1), 77);
    // An index past the end is refused, while a tick would wrap round to frame 0.
    EXPECT_EQ(draw_animation_frame_solid(&a, 2, target, 0, 0, 77), 0);
    EXPECT_EQ(draw_animation_frame(&a, 1, target, 0, 0), 1);
    EXPECT_EQ(getpixel(target, 1, 1), 11);
}

TEST_F(AnimationEditTest, InsertDeleteAndReplaceKeepTheOrder)
{
    const int P = 20, Q = 21, R = 22, N = 30;
    make({P, Q, R});
    BITMAP *const handle0 = a.frame[0];
    BITMAP *n = create_bitmap(4, 4);
    clear_to_color(n, N);

    // Index 3 equals the frame count, one past the last frame.
    EXPECT_EQ(animation_insert_frame(&a, 3, n), 0); // cannot append
    EXPECT_EQ(animation_insert_frame(&a, 0, n), 1);
    EXPECT_EQ(frames(), (std::vector<int>{N, P, Q, R}));
    EXPECT_EQ(a.frame[0], handle0); // pixels moved, not handles

    // Index 2 is Q since the insertion moved it up by one.
    EXPECT_EQ(animation_delete_frame(&a, 2), 1);
    EXPECT_EQ(frames(), (std::vector<int>{N, P, R}));
    EXPECT_EQ(animation_delete_frame(&a, 3), 0);

    EXPECT_EQ(animation_replace_frame(&a, 1, n), 1);
    EXPECT_EQ(frames(), (std::vector<int>{N, N, R}));
    EXPECT_EQ(animation_replace_frame(&a, 3, n), 0);

    // The copy belongs to the caller, who must destroy it.
    BITMAP *copy = animation_copy_frame(&a, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(getpixel(copy, 3, 3), R);
    destroy_bitmap(copy);
    EXPECT_EQ(animation_copy_frame(&a, 3), nullptr);
    destroy_bitmap(n);

    // Index 0 stays valid until the last frame goes, and with it the loaded mark.
    while (a.frame_count > 0)
        animation_delete_frame(&a, 0);
    EXPECT_EQ(a.loaded, 0);
    EXPECT_EQ(animation_add_frame(&a, nullptr), 0);
}

TEST_F(AnimationEditTest, A255FrameLoopTakesNoMore)
{
    make({});
    for (int i = 0; i < 255; i++)
        add(i);
    // add ignores the result of animation_add_frame, so this count proves that all 255 went in.
    EXPECT_EQ(a.frame_count, 255);
    BITMAP *b = create_bitmap(4, 4);
    EXPECT_EQ(animation_add_frame(&a, b), 0);
    EXPECT_EQ(animation_insert_frame(&a, 0, b), 0);
    EXPECT_EQ(a.frame_count, 255);
    destroy_bitmap(b);
}

TEST_F(AnimationStreamTest, SavedAnimationLoadsBackAndSavesByteForByte)
{
    make({1, 2, 3}, 7);
    // One odd pixel off the diagonal: swapped rows and columns would put it at (0, 3).
    putpixel(a.frame[2], 3, 0, 99);
    const std::string first = test_temp_path("first.ani");
    const std::string second = test_temp_path("second.ani");
    ASSERT_EQ(save_animation(&a, first.c_str()), 1);
    const BYTES bytes = read_file_bytes(first);
    // Eight header bytes, then one byte a pixel: 8 + 3 * 16 = 56.
    EXPECT_EQ(bytes.size(), 8u + 3 * 4 * 4);

    ANIMATION back{};
    // The size differs from the file's 4 x 4, so pixel (3, 0) can be read below only if the loaded
    // size takes over.
    create_animation(&back, 2, 2); // loading over a loaded record replaces it
    ASSERT_EQ(load_animation(&back, first.c_str()), 1);
    EXPECT_EQ(back.frame_count, 3);
    EXPECT_EQ(back.delay, 7);
    EXPECT_EQ(getpixel(back.frame[2], 3, 0), 99);
    ASSERT_EQ(save_animation(&back, second.c_str()), 1);
    EXPECT_EQ(read_file_bytes(second), bytes);
    destroy_animation(&back);
}

TEST_F(AnimationStreamTest, DamagedStreamsAreRefusedAndLeaveTheRecordAlone)
{
    make({1, 2}, 3);
    const std::string good = test_temp_path("good.ani");
    save_animation(&a, good.c_str());
    const BYTES bytes = read_file_bytes(good);
    // Each copy spoils one header byte and leaves the stream's length as it was.
    BYTES wrong_magic = bytes, zero_height = bytes, more_frames = bytes;
    wrong_magic[0] = 'X';
    zero_height[5] = 0;
    more_frames[6] = 200; // claims far more frames than the stream holds
    struct CASE {
        const char *name;
        BYTES bytes;
    };
    const CASE cases[] = {
        {"wrong magic", wrong_magic},
        {"zero height", zero_height},
        {"more frames than bytes", more_frames},
        {"cut inside the last frame", BYTES(bytes.begin(), bytes.end() - 1)},
        {"cut in the header", BYTES(bytes.begin(), bytes.begin() + 6)},
    };
    // An unchanged pointer shows that a refused load has not replaced the frame, even with an
    // equal one.
    BITMAP *const first = a.frame[0];
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case loads into the same record, so harm done by one would also show in those
        // after it.
        EXPECT_EQ(load_animation(&a, write_temp_file("bad.ani", c.bytes).c_str()), 0);
        EXPECT_EQ(a.frame_count, 2);
        EXPECT_EQ(a.delay, 3);
        EXPECT_EQ(a.frame[0], first);
    }
    EXPECT_EQ(load_animation(&a, test_temp_path("missing.ani").c_str()), 0);
}

} // namespace

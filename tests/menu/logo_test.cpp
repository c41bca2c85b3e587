// logo_test.cpp -- the logo intro frame by frame on the shipped data: how many frames it
// shows, when the logo sound starts, which overlay each frame carries, the skip keys, and
// how it leaves with and without transitions.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "front_fixture.h"
#include "gfx/transitions.h"
#include "menu/logo.h"

namespace {

// The split that leaves the logo: one frame per offset over half the screen's height.
int split_frames() { return static_cast<int>(gef_split_offsets(120).size()); }

constexpr int STILL = 1; // the logo picture is presented once before it fades in

struct LogoTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        logo_frame = 0;
        logo_done = 0;
    }
    SAMPLE *swoosh() const { return gm_sound[SOUND_SWOOSH]; }
};

// The frames presented by the loop, kept whole.
std::vector<BITMAP *> loop_frames;
void keep_frame(BITMAP *b)
{
    if (front.frames <= STILL || front.frames > STILL + LOGO_FRAMES)
        return;
    BITMAP *copy = create_bitmap_ex(8, b->w, b->h);
    blit(b, copy, 0, 0, 0, 0, b->w, b->h);
    loop_frames.push_back(copy);
}

int key_to_press = 0;
int press_after = 0; // frames presented before the key goes down
void press_later(BITMAP *)
{
    if (front.frames == press_after)
        key[key_to_press] = 1;
}

bool palette_is(const PALETTE p)
{
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < PAL_SIZE; i++)
        if (now[i].r != p[i].r || now[i].g != p[i].g || now[i].b != p[i].b)
            return false;
    return true;
}

} // namespace

TEST_F(LogoTest, WithoutInputShowsAllFramesAndSoundsOnceAtFrame161)
{
    k7_logo();
    EXPECT_EQ(logo_frame, 240);
    EXPECT_EQ(logo_done, 1);
    EXPECT_EQ(front.frames, STILL + 240 + split_frames());
    ASSERT_EQ(front.heard.size(), 2u);
    // Heard while the 161st frame of the loop is drawn, the swoosh once the loop is over.
    EXPECT_NE(front.heard[0].sample, nullptr);
    EXPECT_NE(front.heard[0].sample, swoosh());
    EXPECT_EQ(front.heard[0].after_frames, STILL + 160);
    EXPECT_EQ(front.heard[0].pan, 128);
    EXPECT_EQ(front.heard[0].frequency, 22050);
    EXPECT_EQ(front.heard[1].sample, swoosh());
    EXPECT_EQ(front.heard[1].after_frames, STILL + 240);
    // Everything the intro loaded is released; the front end's buffer stays.
    EXPECT_EQ(k7_logo_bg_image, nullptr);
    EXPECT_EQ(k7_logo_flash_image[0], nullptr);
    EXPECT_EQ(k7_logo_flash_image[1], nullptr);
    EXPECT_EQ(k7_logo_sound, nullptr);
    ASSERT_NE(screen_buffer, nullptr);
    EXPECT_EQ(screen_buffer->w, 320);
    EXPECT_EQ(screen_buffer->h, 240);
    EXPECT_EQ(bitmap_color_depth(screen_buffer), 8);
}

TEST_F(LogoTest, OverlaysFlashInTurnBetweenFrames161And180AndTheLitOneStays)
{
    PALETTE pal;
    BITMAP *bg = load_pcx("gm.dat#k7logo", pal);
    BITMAP *overlay[2] = {load_pcx("gm.dat#k7logoa", nullptr), load_pcx("gm.dat#k7logob", nullptr)};
    ASSERT_TRUE(bg && overlay[0] && overlay[1]);
    // What a frame looks like with no overlay yet, or with overlay i last copied at (0, 70).
    BITMAP *expected[3];
    for (int i = 0; i < 3; i++) {
        expected[i] = create_bitmap_ex(8, 320, 240);
        blit(bg, expected[i], 0, 0, 0, 0, 320, 240);
        if (i < 2)
            blit(overlay[i], expected[i], 0, 0, 0, 70, overlay[i]->w, overlay[i]->h);
    }
    ASSERT_FALSE(same_pixels(expected[0], expected[1]));
    ASSERT_FALSE(same_pixels(expected[0], expected[2]));
    ASSERT_FALSE(same_pixels(expected[1], expected[2]));

    loop_frames.clear();
    front.on_frame = keep_frame;
    k7_logo();
    ASSERT_EQ(loop_frames.size(), 240u);
    struct SPAN {
        int first, last, look; // look: 0 or 1 the overlay last copied, 2 none yet
    };
    const SPAN spans[] = {{1, 160, 2},   {161, 165, 1}, {166, 170, 0},
                          {171, 175, 1}, {176, 180, 0}, {181, 240, 0}};
    for (const SPAN &s : spans)
        for (int f = s.first; f <= s.last; f++) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(same_pixels(loop_frames[f - 1], expected[s.look]));
        }
    for (BITMAP *b : loop_frames)
        destroy_bitmap(b);
    for (BITMAP *b : expected)
        destroy_bitmap(b);
    destroy_bitmap(bg);
    destroy_bitmap(overlay[0]);
    destroy_bitmap(overlay[1]);
}

TEST_F(LogoTest, SkipKeysHeldAtStartLeaveAfterTheFadeInWithNoFrameCounted)
{
    struct CASE {
        const char *name;
        int key_code;
        int frames_counted;
    };
    const CASE cases[] = {
        {"Space", KEY_SPACE, 0},
        {"Enter", KEY_ENTER, 0},
        {"Escape", KEY_ESC, 0},
        {"A is no skip key", KEY_A, 240},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        front = FRONT_STATE{};
        logo_frame = 0;
        logo_done = 0;
        key[c.key_code] = 1;
        k7_logo();
        key[c.key_code] = 0;
        EXPECT_EQ(logo_frame, c.frames_counted);
        EXPECT_EQ(front.frames, STILL + c.frames_counted + split_frames());
        // The split and its swoosh follow at once.
        ASSERT_FALSE(front.heard.empty());
        EXPECT_EQ(front.heard.back().sample, swoosh());
        EXPECT_EQ(front.heard.back().after_frames, STILL + c.frames_counted);
        EXPECT_EQ(times_heard(swoosh()), 1);
    }
}

TEST_F(LogoTest, KeyPressedDuringTheLoopEndsItAtThatFrame)
{
    key_to_press = KEY_ENTER;
    press_after = STILL + 100;
    front.on_frame = press_later;
    k7_logo();
    EXPECT_EQ(logo_frame, 100);
    EXPECT_EQ(logo_done, 0);
    EXPECT_EQ(front.frames, STILL + 100 + split_frames());
    ASSERT_EQ(front.heard.size(), 1u); // only the swoosh: frame 161 never came
    EXPECT_EQ(front.heard[0].sample, swoosh());
}

TEST_F(LogoTest, WithoutTransitionsItFadesOutWithNoSwoosh)
{
    gm_options.transitions = 0;
    static bool faded_in_during_loop;
    faded_in_during_loop = true;
    front.on_frame = [](BITMAP *) {
        // The logo's own palette is in force for every frame of the loop.
        if (front.frames > STILL && front.frames <= STILL + LOGO_FRAMES)
            faded_in_during_loop = faded_in_during_loop && palette_is(k7_logo_palette);
    };
    k7_logo();
    EXPECT_TRUE(faded_in_during_loop);
    EXPECT_EQ(front.frames, STILL + 240); // no split frames
    ASSERT_EQ(front.heard.size(), 1u);    // the logo sound only
    EXPECT_NE(front.heard[0].sample, swoosh());
    EXPECT_TRUE(palette_is(black_palette)); // faded out
}

TEST_F(LogoTest, WithSoundOffTheIntroRunsSilently)
{
    // Sound off: the sound layer never ran, so no sample was ever read.
    gm_free_data();
    k7ss_initialized = 0;
    gm_load_data();
    k7_logo();
    EXPECT_EQ(logo_frame, 240);
    EXPECT_TRUE(front.heard.empty());
}

// controls_test.cpp -- keys and joysticks becoming step requests: sideways repeat, the drop
// lock across a landing, cycling once per press, both sources together, shared keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game.h"
#include "modes/controls.h"
#include "modes/joystick.h"
#include "store/config.h"

namespace {

// Every run starts from the default keys, nothing held and no joystick at all; the library's
// key and joystick tables are plain globals, so a test writes them directly.
class ControlsTest : public testing::Test {
protected:
    // Tests that loop over cases also call this directly between runs, so it has to undo
    // everything an earlier run may have left, not only prepare a fresh process.
    void SetUp() override
    {
        // The keys stand in the order left, right, drop, cycle up, cycle down, which the tests
        // below rely on when they press KEY_A, KEY_D, KEY_S, KEY_W and KEY_X.
        gm_controls[0] = {KEY_A, KEY_D, KEY_S, KEY_W, KEY_X};
        gm_controls[1] = {KEY_J, KEY_L, KEY_K, KEY_I, KEY_COMMA};
        for (GM_GAME &g : gm_game) {
            // The frame counters and locks carry over from one gm_read_controls() to the next. A
            // leftover count would shift the repeat frames, and a leftover lock would swallow the
            // first press.
            g.input_left = g.input_left_frames = g.input_right = g.input_right_frames = 0;
            g.input_drop = g.input_drop_lock = 0;
            g.input_rotate_up = g.input_rotate_up_lock = 0;
            g.input_rotate_down = g.input_rotate_down_lock = 0;
        }
        clear_inputs();
    }
    void TearDown() override { clear_inputs(); }

    static void clear_inputs()
    {
        for (int i = 0; i < KEY_MAX; ++i)
            key[i] = 0;
        std::memset(static_cast<void *>(joy), 0, sizeof(JOYSTICK_INFO) * MAX_JOYSTICKS);
        num_joysticks = 0;
        zel_joy_enabled = 0;
    }

    // Two joysticks with one two-axis stick and three buttons each, as a pad would report.
    static void plug_joysticks()
    {
        // The counts matter as much as the states: the joystick layer reads an axis or button
        // beyond them as released, so without them the presses a test writes would go unnoticed.
        num_joysticks = 2;
        for (int n = 0; n < 2; ++n) {
            joy[n].num_sticks = 1;
            joy[n].num_buttons = 3;
            joy[n].stick[0].num_axis = 2;
        }
        zel_joy_enabled = 1;
    }

    // Plays a script of frames, one character a frame ('x' held, '.' released), applying
    // hold() before each read, and returns the frames (from 1) on which request was 1.
    template <typename HOLD>
    static std::vector<int> play(const std::string &script, HOLD hold, const int32_t &request)
    {
        // The request comes in by reference, so each pass sees what the latest gm_read_controls()
        // stored. A copy would stay at its first value.
        std::vector<int> frames;
        for (size_t i = 0; i < script.size(); ++i) {
            // The call is made on released frames too, with false, so hold() has to write the
            // release itself and not just the press.
            hold(script[i] == 'x');
            gm_read_controls();
            if (request)
                frames.push_back(static_cast<int>(i) + 1);
        }
        return frames;
    }
};

struct SIDEWAYS_CASE {
    const char *name;
    std::string script;
    std::vector<int> moves;
};

// A held key moves on its first frame, again 14 frames later and then every 7: 1, 15, 22, 29. A
// hold of 14 frames thus ends one frame short of the second move. After a release on frame 11 the
// count starts anew at 12, so the next move falls on 12 + 14 = 26.
TEST_F(ControlsTest, SidewaysMoveOnPressThenRepeatAfterDelay)
{
    const SIDEWAYS_CASE cases[] = {
        {"tap", "x.....", {1}},
        {"held 30 frames", std::string(30, 'x'), {1, 15, 22, 29}},
        {"held 14 frames", std::string(14, 'x'), {1}},
        {"release restarts the delay", "xxxxxxxxxx.xxxxxxxxxxxxxxx", {1, 12, 26}},
    };
    for (const SIDEWAYS_CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Most scripts end with the key still down, so each direction starts from a full reset.
        // Without the second one, KEY_A and its frame count would run on into the test of KEY_D.
        SetUp();
        auto left = [](bool h) { key[KEY_A] = h; };
        EXPECT_EQ(play(c.script, left, gm_game[0].input_left), c.moves);
        SetUp();
        auto right = [](bool h) { key[KEY_D] = h; };
        EXPECT_EQ(play(c.script, right, gm_game[0].input_right), c.moves);
        EXPECT_EQ(gm_game[0].input_left, 0) << "right must not move left";
    }
}

// The lock is set after the read of frame 3, so that frame still counts as a drop. Frames 4 and 5
// are held but locked, the release on frame 6 clears the lock, and frames 7 and 8 drop again.
TEST_F(ControlsTest, DropStopsAtLandingUntilReleased)
{
    key[KEY_S] = 1;
    std::vector<int> drops;
    for (int frame = 1; frame <= 8; ++frame) {
        key[KEY_S] = frame != 6; // held throughout except one release on frame 6
        gm_read_controls();
        if (gm_game[0].input_drop)
            drops.push_back(frame);
        if (frame == 3)
            gm_game[0].input_drop_lock = 1; // the stack lands during this frame's step
    }
    EXPECT_EQ(drops, (std::vector<int>{1, 2, 3, 7, 8}));
    EXPECT_EQ(gm_game[0].input_drop_lock, 0);
}

TEST_F(ControlsTest, CyclingActsOncePerPress)
{
    // The lambdas capture nothing and so convert to plain function pointers; the member pointer
    // lets one loop check either cycling direction.
    struct CASE {
        const char *name;
        void (*hold)(bool);
        int32_t GM_GAME::*request;
        const char *script;
        std::vector<int> cycles;
    };
    const CASE cases[] = {
        {"rotate up held",
         [](bool h) { key[KEY_W] = h; },
         &GM_GAME::input_rotate_up,
         "xxxxxx",
         {1}},
        {"rotate up pressed twice",
         [](bool h) { key[KEY_W] = h; },
         &GM_GAME::input_rotate_up,
         "xxx.xx",
         {1, 5}},
        {"rotate down held",
         [](bool h) { key[KEY_X] = h; },
         &GM_GAME::input_rotate_down,
         "xxxx.x",
         {1, 6}},
        {"buttons 0 and 2 together",
         [](bool h) { joy[0].button[0].b = joy[0].button[2].b = h; },
         &GM_GAME::input_rotate_up,
         "xxxx",
         {1}},
        {"button 2 alone",
         [](bool h) { joy[0].button[2].b = h; },
         &GM_GAME::input_rotate_up,
         "x.x",
         {1, 3}},
        {"button 2 then button 0 without a gap",
         [](bool h) {
             // Here '.' does not mean released: it swaps button 2 for button 0. Both cycle up, so
             // the input is down on all four frames and the change of button must not count as a
             // new press.
             joy[0].button[2].b = h;
             joy[0].button[0].b = !h;
         },
         &GM_GAME::input_rotate_up,
         "xx..",
         {1}},
        {"button 1 cycles down",
         [](bool h) { joy[0].button[1].b = h; },
         &GM_GAME::input_rotate_down,
         "xx.x",
         {1, 4}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // This has to follow SetUp(), which removes the joysticks again.
        plug_joysticks();
        EXPECT_EQ(play(c.script, c.hold, gm_game[0].*c.request), c.cycles);
    }
}

// Key and joystick are both down for frames 1 to 10, then the joystick alone. Letting go of the
// key must neither restart the repeat delay nor release the cycling lock, so the moves stay at 1
// and 15 (the next would be 22, after the loop) and the cycle at 1.
TEST_F(ControlsTest, ReleasingOneOfKeyboardAndJoystickKeepsInputHeld)
{
    plug_joysticks();
    std::vector<int> moves, cycles;
    for (int frame = 1; frame <= 20; ++frame) {
        const bool key_held = frame <= 10;
        key[KEY_A] = key_held;
        key[KEY_W] = key_held;
        joy[0].stick[0].axis[0].d1 = 1;
        joy[0].button[2].b = 1;
        gm_read_controls();
        if (gm_game[0].input_left)
            moves.push_back(frame);
        if (gm_game[0].input_rotate_up)
            cycles.push_back(frame);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 15}));
    EXPECT_EQ(cycles, (std::vector<int>{1}));
}

TEST_F(ControlsTest, EachPlayerReadsOwnKeysAndJoystick)
{
    plug_joysticks();
    gm_controls[1].left = KEY_A; // the same key bound for both players
    key[KEY_A] = 1;
    joy[0].stick[0].axis[1].d2 = 1; // player 1's joystick pushed down
    joy[1].button[1].b = 1;         // player 2's joystick cycles down
    // A single call serves both players, so the shared key has to reach both while each joystick
    // affects just one of them.
    gm_read_controls();
    EXPECT_EQ(gm_game[0].input_left, 1);
    EXPECT_EQ(gm_game[1].input_left, 1);
    EXPECT_EQ(gm_game[0].input_drop, 1);
    EXPECT_EQ(gm_game[1].input_drop, 0);
    EXPECT_EQ(gm_game[0].input_rotate_down, 0);
    EXPECT_EQ(gm_game[1].input_rotate_down, 1);
}

// Every direction and button of one joystick reaches its own player and never the other.
TEST_F(ControlsTest, EachJoystickMovesOnlyItsOwnPlayer)
{
    // push takes the joystick as a parameter, so the same case can be played on either one.
    struct CASE {
        const char *name;
        void (*push)(JOYSTICK_INFO &j);
        int32_t GM_GAME::*request;
    };
    const CASE cases[] = {
        {"left", [](JOYSTICK_INFO &j) { j.stick[0].axis[0].d1 = 1; }, &GM_GAME::input_left},
        {"right", [](JOYSTICK_INFO &j) { j.stick[0].axis[0].d2 = 1; }, &GM_GAME::input_right},
        {"down drops", [](JOYSTICK_INFO &j) { j.stick[0].axis[1].d2 = 1; }, &GM_GAME::input_drop},
        {"button 0 cycles up", [](JOYSTICK_INFO &j) { j.button[0].b = 1; },
         &GM_GAME::input_rotate_up},
        {"button 2 cycles up", [](JOYSTICK_INFO &j) { j.button[2].b = 1; },
         &GM_GAME::input_rotate_up},
        {"button 1 cycles down", [](JOYSTICK_INFO &j) { j.button[1].b = 1; },
         &GM_GAME::input_rotate_down},
    };
    for (const CASE &c : cases)
        for (int pushed = 0; pushed < 2; ++pushed) {
            SCOPED_TRACE(std::string(c.name) + " on joystick " + std::to_string(pushed + 1));
            SetUp();
            plug_joysticks();
            c.push(joy[pushed]);
            gm_read_controls();
            EXPECT_EQ(gm_game[pushed].*c.request, 1);
            // With two players, 1 - pushed is the other one: 1 for joystick 0, and 0 for joystick
            // 1.
            EXPECT_EQ(gm_game[1 - pushed].*c.request, 0);
        }
}

TEST_F(ControlsTest, JoystickSwitchedOffLeavesKeyboardAlone)
{
    plug_joysticks();
    // Cleared after plug_joysticks(), which sets it. The joystick table still reports presses, so
    // the switch alone has to keep them out.
    zel_joy_enabled = 0;
    joy[0].stick[0].axis[0].d2 = 1;
    joy[0].button[0].b = 1;
    // A key pressed at the same time shows that the read still took place and that the zeros above
    // are not just a skipped update.
    key[KEY_S] = 1;
    gm_read_controls();
    EXPECT_EQ(gm_game[0].input_right, 0);
    EXPECT_EQ(gm_game[0].input_rotate_up, 0);
    EXPECT_EQ(gm_game[0].input_drop, 1);
}

TEST_F(ControlsTest, KeyCodeOutsideKeyTableIsNeverDown)
{
    // Both codes would index outside key[], one on each side, so gm_read_controls() has to check
    // the range before it looks a key up.
    gm_controls[0].left = -1;
    gm_controls[0].right = KEY_MAX + 1000;
    gm_read_controls();
    EXPECT_EQ(gm_game[0].input_left, 0);
    EXPECT_EQ(gm_game[0].input_right, 0);
}

} // namespace

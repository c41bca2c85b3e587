// joystick_test.cpp -- the joystick layer reads only what the library reports: a missing
// joystick, stick, axis or button, or the layer switched off, reads as released.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "modes/joystick.h"

namespace {

// One joystick with a two-axis stick and four buttons, every direction and button pressed;
// the table's unused entries look the same, so reading past what exists would show.
class ZelJoyTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 0; n < MAX_JOYSTICKS; ++n) {
            JOYSTICK_INFO &j = joy[n];
            std::memset(static_cast<void *>(&j), 0, sizeof j);
            for (JOYSTICK_STICK_INFO &s : j.stick)
                for (JOYSTICK_AXIS_INFO &a : s.axis)
                    a.d1 = a.d2 = 1;
            for (JOYSTICK_BUTTON_INFO &b : j.button)
                b.b = 1;
            j.num_sticks = 1;
            j.stick[0].num_axis = 2;
            j.num_buttons = 4;
        }
        num_joysticks = 1;
        zel_joy_enabled = 1;
    }
    void TearDown() override
    {
        std::memset(static_cast<void *>(joy), 0, sizeof(JOYSTICK_INFO) * MAX_JOYSTICKS);
        num_joysticks = 0;
        zel_joy_enabled = 0;
    }

    static int any_direction(int n)
    {
        return zel_joy_left(n) | zel_joy_right(n) | zel_joy_up(n) | zel_joy_down(n);
    }
};

TEST_F(ZelJoyTest, ReportsWhatThePresentJoystickHas)
{
    EXPECT_EQ(zel_joy_left(0), 1);
    EXPECT_EQ(zel_joy_right(0), 1);
    EXPECT_EQ(zel_joy_up(0), 1);
    EXPECT_EQ(zel_joy_down(0), 1);
    EXPECT_EQ(zel_joy_button(0, 3), 1);
    joy[0].stick[0].axis[0].d1 = 0;
    joy[0].stick[0].axis[1].d2 = 0;
    joy[0].button[3].b = 0;
    EXPECT_EQ(zel_joy_left(0), 0);
    EXPECT_EQ(zel_joy_right(0), 1);
    EXPECT_EQ(zel_joy_up(0), 1);
    EXPECT_EQ(zel_joy_down(0), 0);
    EXPECT_EQ(zel_joy_button(0, 3), 0);
}

TEST_F(ZelJoyTest, MissingJoystickReadsReleased)
{
    for (int n : {1, 2, MAX_JOYSTICKS - 1, MAX_JOYSTICKS, 1000, -1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(any_direction(n), 0);
        EXPECT_EQ(zel_joy_button(n, 0), 0);
    }
    num_joysticks = 100; // a library count past its own table
    EXPECT_EQ(any_direction(MAX_JOYSTICKS), 0);
}

TEST_F(ZelJoyTest, MissingPartsReadReleased)
{
    for (int b : {4, MAX_JOYSTICK_BUTTONS, 1000, -1}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(zel_joy_button(0, b), 0);
    }
    joy[0].stick[0].num_axis = 1; // a single-axis stick has no up or down
    EXPECT_EQ(zel_joy_left(0), 1);
    EXPECT_EQ(zel_joy_up(0) | zel_joy_down(0), 0);
    joy[0].num_sticks = 0;
    EXPECT_EQ(any_direction(0), 0);
    joy[0].num_buttons = 1000;
    EXPECT_EQ(zel_joy_button(0, MAX_JOYSTICK_BUTTONS), 0);
}

TEST_F(ZelJoyTest, SwitchedOffReadsReleasedAndPollsNothing)
{
    zel_joy_enabled = 0;
    EXPECT_EQ(any_direction(0), 0);
    EXPECT_EQ(zel_joy_button(0, 0), 0);
    zel_joy_poll();
    zel_joy_remove(); // nothing installed: stays off
    EXPECT_EQ(zel_joy_enabled, 0);
}

// With no driver the library's poll reports failure and keeps the table as it was.
TEST_F(ZelJoyTest, PollWithoutDriverKeepsLastState)
{
    zel_joy_poll();
    EXPECT_EQ(zel_joy_left(0), 1);
    EXPECT_EQ(zel_joy_button(0, 0), 1);
}

} // namespace

// input_test.cpp -- one frame of menu input at a time, with the library's key array and
// joystick table set by hand: wrapping, Back, value limits, held keys, joystick repeat.
#include "menu_fixture.h"

#include "menu/handlers.h"
#include "store/extra_settings.h"

namespace {

using menu_test::MenuFixture;

// Runs the menu's input code a frame at a time and checks the highlight, the current menu, the
// settings and the sounds heard. Input comes from the library's own globals: tests write the key
// array or the joystick table, and the key-binding tests replace its keyboard functions with ones
// that feed a single key. Repeat and release are tracked from frame to frame, so a test must run a
// frame after letting go of a control before it pushes it again. The value handlers are also
// called directly, to test their limits apart from the menus.
TEST_F(MenuFixture, UpAndDownWrapAround)
{
    frame_with_key(KEY_UP);
    EXPECT_EQ(menu(MENU_MAIN).selected, 4);
    frame_with_key(KEY_DOWN);
    EXPECT_EQ(menu(MENU_MAIN).selected, 0);
    frame_with_key(KEY_DOWN);
    EXPECT_EQ(menu(MENU_MAIN).selected, 1);
    EXPECT_EQ(key[KEY_DOWN], 0) << "a key acts once per press";
    EXPECT_EQ(times_heard(0), 3);
}

TEST_F(MenuFixture, EscapeOnTheMainMenuSelectsExitAndEnterLeaves)
{
    frame_with_key(KEY_ESC);
    EXPECT_EQ(current_menu, 0);
    EXPECT_EQ(menu(MENU_MAIN).selected, MAIN_MENU_EXIT_ITEM);
    // Escape only moves the highlight here; leaving takes the Enter that follows.
    EXPECT_EQ(menu_quit, 0);
    EXPECT_EQ(times_heard(4), 1);
    frame_with_key(KEY_ENTER);
    EXPECT_EQ(menu_quit, 1);
}

TEST_F(MenuFixture, EscapeFromASubmenuKeepsTheParentsHighlight)
{
    // Every menu keeps its own highlight, so going back through two levels must find item 1 still
    // selected in each.
    menu(MENU_MAIN).selected = 1;
    frame_with_key(KEY_ENTER); // Options
    frame_with_key(KEY_DOWN);
    frame_with_key(KEY_ENTER); // Game
    ASSERT_EQ(current_menu, MENU_GAME);
    frame_with_key(KEY_ESC);
    EXPECT_EQ(current_menu, MENU_OPTIONS);
    EXPECT_EQ(menu(MENU_OPTIONS).selected, 1);
    frame_with_key(KEY_ESC);
    EXPECT_EQ(current_menu, MENU_MAIN);
    EXPECT_EQ(menu(MENU_MAIN).selected, 1);
}

TEST_F(MenuFixture, EscapeFromAStartMenuReturnsToItsModeList)
{
    // The menu to leave, then the menu Escape must lead to. Note the last pair: 27 returns to 23,
    // not to 24 as 25 and 26 do.
    const int starts[][2] = {{11, 10}, {12, 10}, {13, 10}, {16, 15}, {17, 15}, {18, 15},
                             {20, 19}, {21, 19}, {22, 19}, {25, 24}, {26, 24}, {27, 23}};
    for (const auto &s : starts) {
        current_menu = s[0];
        frame_with_key(KEY_ESC);
        EXPECT_EQ(current_menu, s[1]) << "from " << s[0];
    }
}

TEST_F(MenuFixture, EnterOnAnItemWithoutHandlerIsConsumedSilently)
{
    current_menu = MENU_AUDIO; // Sound Volume: no select handler
    frame_with_key(KEY_ENTER);
    EXPECT_EQ(current_menu, 2);
    // Enter is cleared even though nothing handled it, unlike the sideways keys in the next test.
    EXPECT_EQ(key[KEY_ENTER], 0);
    EXPECT_TRUE(menu_test::heard().empty());
}

TEST_F(MenuFixture, SidewaysOnAnItemWithoutHandlerDoesNothing)
{
    frame_with_key(KEY_RIGHT);
    EXPECT_EQ(key[KEY_RIGHT], 1) << "not consumed";
    EXPECT_TRUE(menu_test::heard().empty());
    EXPECT_EQ(current_menu, 0);
}

struct LIMIT {
    const char *name;
    void (*left)();
    void (*right)();
    // Points at the live setting, which the handlers change in place.
    int32_t *field;
    // Both limits are values the setting may take.
    int low, high;
};

TEST_F(MenuFixture, ValueHandlersStopAtTheirLimitsWithoutWrapping)
{
    // Each run starts one short of a limit: the first call has to reach it and the second has to
    // stay. Sound volume goes 99, 100, 100 to the right and 1, 0, 0 to the left.
    const LIMIT limits[] = {
        {"sound volume", menu_sound_volume_left_proc, menu_sound_volume_right_proc,
         &gm_options.sound_volume, 0, 100},
        {"music volume", menu_music_volume_left_proc, menu_music_volume_right_proc,
         &gm_options.music_volume, 0, 100},
        {"sound quality", menu_sound_quality_left_proc, menu_sound_quality_right_proc,
         &gm_options.sound_quality, 0, 4},
        {"stereo mode", menu_stereo_left_proc, menu_stereo_right_proc, &gm_options.stereo_mode, 0,
         2},
        {"start level", menu_level_left_proc, menu_level_right_proc, &gm_options.start_level, 0, 9},
        {"blocks", menu_blocks_left_proc, menu_blocks_right_proc, &gm_options.destroyer_blocks, 0,
         9},
        {"time", menu_time_left_proc, menu_time_right_proc, &gm_options.frenzy_time, 0, 9},
        {"player 2", menu_player2_left_proc, menu_player2_right_proc, &gm_extra.player2, 0, 3},
    };
    for (const LIMIT &l : limits) {
        SCOPED_TRACE(l.name);
        *l.field = l.high - 1;
        l.right();
        EXPECT_EQ(*l.field, l.high);
        l.right();
        EXPECT_EQ(*l.field, l.high);
        *l.field = l.low + 1;
        l.left();
        EXPECT_EQ(*l.field, l.low);
        l.left();
        EXPECT_EQ(*l.field, l.low);
    }
}

TEST_F(MenuFixture, ScreenModeStopsAtWindowedAndFullScreen)
{
    gm_screen_mode = 1;
    menu_screen_mode_left_proc();
    EXPECT_EQ(gm_screen_mode, 1) << "nothing before the plain window";
    gm_screen_mode = GM_SCREEN_FULL;
    menu_screen_mode_right_proc();
    EXPECT_EQ(gm_screen_mode, GM_SCREEN_FULL) << "nothing after full screen";
}

TEST_F(MenuFixture, TogglesFlipBetweenOnAndOff)
{
    // Runs parallel to fields below: entry i must flip field i, so a new toggle goes in the same
    // place in both and raises the loop's count of 5.
    void (*toggles[])() = {menu_wild_card_toggle, menu_bomb_toggle, menu_effects_toggle,
                           menu_transitions_toggle, menu_vsync_toggle};
    int32_t *fields[] = {&gm_options.wild_card, &gm_options.bomb, &gm_options.effects,
                         &gm_options.transitions, &gm_options.vsync};
    for (int i = 0; i < 5; i++) {
        *fields[i] = 1;
        toggles[i]();
        EXPECT_EQ(*fields[i], 0) << i;
        toggles[i]();
        EXPECT_EQ(*fields[i], 1) << i;
    }
}

TEST_F(MenuFixture, HeldRightRunsTheVolumesEveryFrameAndOtherValuesOncePerPress)
{
    current_menu = MENU_AUDIO;
    gm_options.sound_volume = 10;
    gm_options.music_volume = 10;
    // Pressed once for the whole test. The volume items leave the entry set, so it still counts as
    // held in later frames, and each of the five adds one: 10 becomes 15.
    key[KEY_RIGHT] = 1;
    for (int f = 0; f < 5; f++)
        do_menu_controls();
    EXPECT_EQ(gm_options.sound_volume, 15);
    EXPECT_EQ(times_heard(2), 5) << "the change sound every frame";

    // Emptied so that the silence checked below concerns the music volume alone.
    menu_test::heard().clear();
    menu(MENU_AUDIO).selected = 1;
    for (int f = 0; f < 5; f++)
        do_menu_controls();
    EXPECT_EQ(gm_options.music_volume, 15);
    EXPECT_TRUE(menu_test::heard().empty()) << "the music volume changes in silence";

    menu(MENU_AUDIO).selected = 2;
    // The key is still down from the volumes. The first of the five frames raises the quality to 1
    // and clears the key, so the other four change nothing.
    gm_options.sound_quality = 0;
    for (int f = 0; f < 5; f++)
        do_menu_controls(); // the key stays released after acting
    EXPECT_EQ(gm_options.sound_quality, 1);
    EXPECT_EQ(key[KEY_RIGHT], 0);
}

class JoystickMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Clears every entry first, so that only what is set below looks present or pressed: one
        // stick with two axes, and four buttons.
        std::memset(static_cast<void *>(joy), 0, sizeof(JOYSTICK_INFO) * MAX_JOYSTICKS);
        joy[0].num_sticks = 1;
        joy[0].stick[0].num_axis = 2;
        joy[0].num_buttons = 4;
        num_joysticks = 1;
        zel_joy_enabled = 1;
    }
    void TearDown() override
    {
        // The table is the library's global, so a stick or button left held would carry over into
        // later tests.
        std::memset(static_cast<void *>(joy), 0, sizeof(JOYSTICK_INFO) * MAX_JOYSTICKS);
        MenuFixture::TearDown();
    }
    // Axis 1 is the vertical one, and d2 is its digital flag for down.
    static void hold_down(bool held) { joy[0].stick[0].axis[1].d2 = held; }
    static void hold_button(int b, bool held) { joy[0].button[b].b = held; }
};

TEST_F(JoystickMenuTest, HeldStickMovesAtOnceThenEverySixteenFrames)
{
    hold_down(true);
    std::vector<int> moved_at;
    for (int f = 0; f < 40; f++) {
        const int before = menu(MENU_MAIN).selected;
        do_menu_controls();
        if (menu(MENU_MAIN).selected != before)
            moved_at.push_back(f);
    }
    // The first move comes in frame 0 and the repeats 16 frames apart; the next would be in frame
    // 48, past the 40 run here.
    EXPECT_EQ(moved_at, (std::vector<int>{0, 16, 32}));
    hold_down(false);
    // The menu has to see one frame with the stick released, or the next push would count as the
    // same hold and wait for its repeat.
    do_menu_controls();
    hold_down(true);
    const int before = menu(MENU_MAIN).selected;
    do_menu_controls();
    EXPECT_NE(menu(MENU_MAIN).selected, before) << "pushing again moves at once";
}

TEST_F(JoystickMenuTest, AButtonActsOnceUntilReleased)
{
    menu(MENU_MAIN).selected = 1;
    hold_button(0, true);
    do_menu_controls();
    EXPECT_EQ(current_menu, 1);
    do_menu_controls();
    EXPECT_EQ(current_menu, 1) << "held button does not act again";
    hold_button(0, false);
    // This frame lets the menu notice the release before another button goes down.
    do_menu_controls();
    hold_button(1, true); // Back
    do_menu_controls();
    EXPECT_EQ(current_menu, 0);
}

// The key-binding prompt reads one key from the library's buffer; the tests feed it. The
// prompt first empties the buffer, which asks once: the key arrives after that.
int fed_key = 0;
// Counts the questions asked while a key is waiting; it has to be 0 before each prompt.
int fed_asked = 0;
// With a key waiting, the first question is answered no and later ones yes. Otherwise emptying the
// buffer would swallow the key before the prompt could read it.
int fed_keypressed() { return fed_key != 0 && fed_asked++ > 0; }
int fed_readkey()
{
    const int k = fed_key;
    fed_key = 0;
    // The library's readkey puts the scan code in the high byte and the character in the low one,
    // which stays 0 here. The key was cleared first, so it is delivered once.
    return k << 8;
}

class KeyBindingTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Sends the library's keypressed and readkey to the two functions above, so the prompt
        // never waits for a real keyboard.
        install_keyboard_hooks(fed_keypressed, fed_readkey);
        current_menu = MENU_KEYBOARD;
    }
    void rebind(int item, int code)
    {
        menu(MENU_KEYBOARD).selected = item;
        fed_key = code;
        fed_asked = 0;
        // Runs the whole prompt, so the key and the count must be set before it; on return the
        // binding has been stored or refused.
        customize_controls();
    }
};

TEST_F(KeyBindingTest, ANewKeyIsStoredAndThePromptGoesAway)
{
    rebind(2, KEY_SPACE);
    EXPECT_EQ(gm_controls[0].drop, KEY_SPACE);
    EXPECT_STREQ(key_name(gm_controls[0].drop), "Space");
    EXPECT_EQ(cc_flag, -1);
    EXPECT_STREQ(menu(MENU_KEYBOARD).items[2].help, "Key for Dropping Stack");
    EXPECT_EQ(times_heard(5), 1);
    EXPECT_EQ(menu_test::frames_presented(), 1) << "the prompt is shown once";
}

TEST_F(KeyBindingTest, EscapeAtThePromptKeepsTheOldKey)
{
    const int old = gm_controls[1].rotate_up;
    // Items 5 to 9 are player 2's, so item 8 is that player's rotate_up.
    rebind(8, KEY_ESC);
    EXPECT_EQ(gm_controls[1].rotate_up, old);
    EXPECT_STREQ(menu(MENU_KEYBOARD).items[8].help, "Key to Rotate Up");
    EXPECT_EQ(times_heard(4), 1);
    EXPECT_EQ(times_heard(5), 0);
}

TEST_F(KeyBindingTest, OneKeyMayServeTwoActionsAndBothPlayers)
{
    rebind(0, KEY_Q);
    rebind(1, KEY_Q);
    // Item 5 is player 2's left. A later binding does not take the key away from an earlier one.
    rebind(5, KEY_Q);
    EXPECT_EQ(gm_controls[0].left, KEY_Q);
    EXPECT_EQ(gm_controls[0].right, KEY_Q);
    EXPECT_EQ(gm_controls[1].left, KEY_Q);
}

TEST_F(KeyBindingTest, EveryItemChangesItsOwnBinding)
{
    for (int item = 0; item < 10; item++) {
        // Without the reset, the F5 stored for the previous item would be counted again.
        reset_options();
        gm_options.vsync = 0;
        rebind(item, KEY_F5);
        int changed = 0;
        for (int p = 0; p < 2; p++) {
            const GM_CONTROLS &c = gm_controls[p];
            const int32_t keys[5] = {c.left, c.right, c.drop, c.rotate_up, c.rotate_down};
            for (int k = 0; k < 5; k++)
                if (keys[k] == KEY_F5) {
                    changed++;
                    // Item numbers run through player 1's five keys, then player 2's: p 1 and k 3
                    // give item 8.
                    EXPECT_EQ(p * 5 + k, item);
                }
        }
        EXPECT_EQ(changed, 1) << "item " << item;
    }
}

} // namespace

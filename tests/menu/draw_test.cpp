// draw_test.cpp -- what a drawn menu shows on a memory bitmap: the marker, the labels, the
// help line and the logo; each value panel's figures, colours and fonts; the slides; the
// names of the keys; the frames the idle main menu presents.
#include "menu_fixture.h"

namespace {

using menu_test::MenuFixture;
using menu_test::shows_text;

// Draws menus onto a 320 by 240 memory bitmap and checks text, colours and plain background at
// fixed places. The fixture makes that bitmap for each test, and draw() sets the global menu
// number and highlight before it paints. The slide test instead counts the frames presented while
// handlers run, and the last test runs the real main menu loop with a hook that records every
// frame in the global menu_run. The menus, options and marker tick are globals, so a test sets
// what it relies on before drawing.
class DrawMenuTest : public MenuFixture {
protected:
    BITMAP *bp = nullptr;
    void SetUp() override
    {
        MenuFixture::SetUp();
        // Made after the base set-up. The pixels of a new bitmap are undefined, so a test has to
        // draw before it reads any.
        bp = create_bitmap(320, 240);
    }
    void TearDown() override
    {
        destroy_bitmap(bp);
        MenuFixture::TearDown();
    }
    void draw(int m, int selected)
    {
        // Both are globals that outlive the call. The bitmap is not cleared here, so a second draw
        // in one test also shows that the background is repainted over the first.
        current_menu = m;
        gm_menu[m].selected = selected;
        draw_menu_screen(bp, 0, 0);
    }
    // True when the area looks exactly like the plain background there.
    bool plain_background(int x, int y, int w, int h)
    {
        // Compares the same coordinates in both bitmaps, so it suits a menu drawn at offset 0. One
        // differing pixel is enough for false.
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (getpixel(bp, i, j) != getpixel(gm_menu_bg_image, i, j))
                    return false;
        return true;
    }
    static int help_x(const char *text)
    {
        // Centres on x 160 by whole characters: the 20 characters of "Adjust Game Settings" start
        // 10 widths left of it, the 15 of "Starting Blocks" only 7, as the division drops the
        // half.
        return 160 - static_cast<int>(std::strlen(text) / 2) * gm_menu_font.w;
    }
};

TEST_F(DrawMenuTest, MarkerLabelsAndHelpStandWhereThePlayerLooks)
{
    // Read before drawing, because drawing itself moves the marker's tick on.
    const int frame = gm_select_sprite.frame;
    draw(0, 1);
    // The marker stands 22 pixels left of the labels, which start at x 110.
    EXPECT_EQ(gm_select_sprite.x, 110 - 22);
    EXPECT_EQ(gm_select_sprite.y, 127);
    EXPECT_EQ(gm_select_sprite.frame, frame + 1) << "the marker animates once per frame";
    EXPECT_FALSE(plain_background(88, 127, gm_select_animation.w, gm_select_animation.h));
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font, 110, 127, "Options"));
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font_un, 110, 163 + 2, "Exit"));
    EXPECT_FALSE(shows_text(bp, &gm_big_menu_font_un, 110, 163, "Exit")) << "two pixels lower";
    EXPECT_TRUE(
        shows_text(bp, &gm_menu_font, help_x("Adjust Game Settings"), 231, "Adjust Game Settings"));
}

TEST_F(DrawMenuTest, TheLogoIsLeftOutOnlyOnTheKeyBindingScreen)
{
    draw(0, 0);
    EXPECT_FALSE(plain_background(0, 15, gm_logo_image->w, 60));
    draw(MENU_KEYBOARD, 0);
    // Only 25 rows are checked here, 15 to 39, because the "Player 1" heading of this screen
    // starts at row 45.
    EXPECT_TRUE(plain_background(0, 15, gm_logo_image->w, 25));
    // Drawn over the key-binding screen in the same bitmap, so the logo has to come back after
    // being left out.
    draw(23, 0);
    EXPECT_FALSE(plain_background(0, 15, gm_logo_image->w, 60));
}

TEST_F(DrawMenuTest, AnOffsetMovesTheWholeMenu)
{
    // draw() passes offset 0, so the globals are set by hand here. With an offset of 40 the label
    // moves from x 110 to 150 and the figure from 126 to 166, while the rows stay.
    current_menu = MENU_DESTROYER_SCORES;
    gm_menu[MENU_DESTROYER_SCORES].selected = 0;
    draw_menu_screen(bp, 40, 0);
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font, 150, 115, "Blocks"));
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font_green, 166, 129, "100"));
    EXPECT_TRUE(
        shows_text(bp, &gm_menu_font, help_x("Starting Blocks") + 40, 231, "Starting Blocks"));
}

// Pixels of the volume bars: the frame, the last filled column and the first empty one.
struct BAR_CASE {
    const char *name;
    // One unit of volume is one pixel column of the bar.
    int volume;
    bool selected;
    // Palette indices, compared directly with what getpixel returns.
    int frame_colour, fill_colour;
};

TEST_F(DrawMenuTest, VolumeBarsAreAsLongAsTheVolume)
{
    // 0 and 100 are the ends of the range: at 0 no column is filled, at 100 none is left empty.
    const BAR_CASE cases[] = {
        {"silent, selected", 0, true, 220, 222},
        {"41, selected", 41, true, 220, 222},
        {"full, dim", 100, false, 217, 219},
        {"41, dim", 41, false, 217, 219},
    };
    for (const BAR_CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gm_options.sound_volume = c.volume;
        gm_options.music_volume = c.volume;
        // Items 0 and 1 of menu 2 are the two volumes, so highlighting item 2 leaves both bars
        // dim.
        draw(2, c.selected ? 0 : 2);
        // Opposite corners of the frame. Columns 127 to 226 lie between its sides, room for
        // exactly 100 units.
        EXPECT_EQ(getpixel(bp, 126, 129), c.frame_colour);
        EXPECT_EQ(getpixel(bp, 227, 139), c.frame_colour);
        if (c.volume > 0) {
            EXPECT_EQ(getpixel(bp, 127, 130), c.fill_colour);
            // The last filled column: volume 41 fills 127 to 167, so 168 must show the background
            // again.
            EXPECT_EQ(getpixel(bp, 126 + c.volume, 138), c.fill_colour);
        }
        // Skipped at 100, where column 227 is the frame's right side and not an empty part of the
        // bar.
        if (c.volume < 100) {
            EXPECT_EQ(getpixel(bp, 127 + c.volume, 134),
                      getpixel(gm_menu_bg_image, 127 + c.volume, 134))
                << "nothing past the volume";
        }
        // The music bar lies 24 rows lower and is not highlighted in any of the cases, so its
        // frame keeps the dim colour.
        EXPECT_EQ(getpixel(bp, 126, 153), 217) << "the other bar is dim";
    }
}

struct PANEL_CASE {
    const char *name;
    int menu, selected;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    void (*set)();
    int x, y;
    ZELFONT *font;
    const char *text;
};

// Settings hold indices, not the figures shown. Level index 9 shows as 10, blocks are (index + 1)
// * 50, so 3 gives 200, and time is (index + 1) * 30 seconds, so 9 gives 300 seconds, or 05:00.
// Characters are 12 pixels wide, which puts the colon at 126 + 24 = 150 and the seconds at 162.
// The _un fonts are expected where another item is highlighted.
PANEL_CASE panel_cases[] = {
    {"level 1 padded", 11, 0, [] { gm_options.start_level = 0; }, 126, 129, &gm_big_menu_font_green,
     "01"},
    {"level 10 dim", 16, 1, [] { gm_options.start_level = 9; }, 126, 129,
     &gm_big_menu_font_green_un, "10"},
    {"battle level", 21, 0, [] { gm_options.start_level = 4; }, 126, 129, &gm_big_menu_font_green,
     "05"},
    {"50 blocks", 12, 1, [] { gm_options.destroyer_blocks = 0; }, 126, 153, &gm_big_menu_font_green,
     "050"},
    {"500 blocks dim", 22, 0, [] { gm_options.destroyer_blocks = 9; }, 126, 153,
     &gm_big_menu_font_green_un, "500"},
    {"blocks for scores", 25, 0, [] { gm_options.destroyer_blocks = 3; }, 126, 129,
     &gm_big_menu_font_green, "200"},
    {"30 s minutes", 13, 1, [] { gm_options.frenzy_time = 0; }, 126, 153, &gm_big_menu_font_green,
     "00"},
    {"30 s colon", 13, 1, [] { gm_options.frenzy_time = 0; }, 150, 153, &gm_big_menu_font_green,
     ":"},
    {"30 s seconds", 13, 1, [] { gm_options.frenzy_time = 0; }, 162, 153, &gm_big_menu_font_green,
     "30"},
    {"5 min for scores", 26, 1, [] { gm_options.frenzy_time = 9; }, 126, 129,
     &gm_big_menu_font_green_un, "05"},
    {"5 min seconds", 26, 1, [] { gm_options.frenzy_time = 9; }, 162, 129,
     &gm_big_menu_font_green_un, "00"},
    {"wild card on", 3, 0, [] { gm_options.wild_card = 1; }, 126, 129, &gm_big_menu_font_green,
     "On"},
    {"bomb off dim", 3, 0, [] { gm_options.bomb = 0; }, 126, 153, &gm_big_menu_font_red_un, "Off"},
    {"effects off", 4, 0, [] { gm_options.effects = 0; }, 126, 129, &gm_big_menu_font_red, "Off"},
    {"transitions on dim", 4, 0, [] { gm_options.transitions = 1; }, 126, 153,
     &gm_big_menu_font_green_un, "On"},
    {"vsync on", 4, 2, [] { gm_options.vsync = 1; }, 126, 177, &gm_big_menu_font_green, "On"},
    {"doubled window", 4, 3, [] { gm_screen_mode = 2; }, 126, 201, &gm_big_menu_font_green,
     "Windowed (2x)"},
    {"sound quality", 2, 2, [] { gm_options.sound_quality = 4; }, 126, 177, &gm_big_menu_font_green,
     "CD Quality"},
    {"stereo dim", 2, 2, [] { gm_options.stereo_mode = 2; }, 126, 201, &gm_big_menu_font_green_un,
     "Reverse Stereo"},
    {"joystick off, always bright", 28, 0, [] { gm_options.joystick = 0; }, 126, 129,
     &gm_big_menu_font_red, "Off"},
};

TEST_F(DrawMenuTest, ValuePanelsShowTheSettings)
{
    for (const PANEL_CASE &c : panel_cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the drawing, which reads the setting. Values set by earlier rows stay
        // in force, so a new row must set whatever its panel shows.
        c.set();
        draw(c.menu, c.selected);
        EXPECT_TRUE(shows_text(bp, c.font, c.x, c.y, c.text));
    }
}

TEST_F(DrawMenuTest, KeyBindingPanelShowsTheDefaultKeysAndHidesTheOneBeingChanged)
{
    reset_options();
    // Set after the reset, which could otherwise leave vsync on.
    gm_options.vsync = 0;
    // In item order: left, right, drop, rotate up and rotate down of player 1, then the same five
    // of player 2.
    const char *names[10] = {"A", "D", "S", "W", "X", "J", "L", "K", "I", "Comma"};
    draw(MENU_KEYBOARD, 6);
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font_un, 8, 45, "Player 1"));
    // Item 6 belongs to player 2, so that heading is the bright one.
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font, 168, 45, "Player 2"));
    for (int k = 0; k < 10; k++) {
        // Five rows to a player, 24 pixels apart, with player 2 160 pixels to the right. Item 6 is
        // therefore at x 192, y 81 + 24 = 105.
        const int x = k < 5 ? 32 : 192, y = 81 + 24 * (k % 5);
        ZELFONT *f = k == 6 ? &gm_big_menu_font_green : &gm_big_menu_font_green_un;
        EXPECT_TRUE(shows_text(bp, f, x, y, names[k])) << names[k];
    }
    // Marks item 6 as waiting for a new key; -1 means none is. The flag is global, so it is put
    // back right after the drawing and cannot leak into later tests.
    cc_flag = 6;
    draw(MENU_KEYBOARD, 6);
    cc_flag = -1;
    EXPECT_FALSE(shows_text(bp, &gm_big_menu_font_green, 192, 105, "L"));
    EXPECT_TRUE(shows_text(bp, &gm_big_menu_font_green_un, 192, 81, "J")) << "the others stay";
}

TEST(KeyNames, EveryCodeHasTheNameOfItsKey)
{
    struct NAME {
        int code;
        const char *name;
    };
    // Two codes may share a name, as both Enter keys do. Code 0 and codes outside the table, such
    // as -1 and KEY_MAX, give a single space, so a caller gets a string to draw even then.
    const NAME names[] = {
        {0, " "},
        {KEY_A, "A"},
        {KEY_Z, "Z"},
        {KEY_0, "0"},
        {KEY_9, "9"},
        {KEY_0_PAD, "Pad 0"},
        {KEY_7_PAD, "Pad 7"},
        {KEY_F1, "F1"},
        {KEY_F12, "F12"},
        {KEY_ESC, "Escape"},
        {KEY_TILDE, "Tilde"},
        {KEY_ENTER, "Enter"},
        {KEY_COLON, "Semicolon"},
        {KEY_BACKSLASH2, "Backslash"},
        {KEY_COMMA, "Comma"},
        {KEY_STOP, "Stop"},
        {KEY_SPACE, "Space"},
        {KEY_PGDN, "Page Down"},
        {KEY_DOWN, "Down"},
        {KEY_PLUS_PAD, "Pad Plus"},
        {KEY_ENTER_PAD, "Enter"},
        {KEY_NOCONVERT, "Muhenkan"},
        {KEY_LSHIFT, "Left Shift"},
        {KEY_RCONTROL, "Right Control"},
        {KEY_ALTGR, "Alt"},
        {KEY_CAPSLOCK, "Caps Lock"},
        {KEY_EQUALS_PAD, "Pad Equals"},
        {-1, " "},
        {KEY_MAX, " "},
        {1000, " "},
    };
    for (const NAME &n : names)
        EXPECT_STREQ(key_name(n.code), n.name) << "code " << n.code;
    // Catches a real key code that falls back to the blank name, including codes not listed above.
    for (int code = 1; code < KEY_MAX; code++)
        EXPECT_STRNE(key_name(code), " ") << "code " << code << " has no name";
}

// Each slide step is one pixel shorter than the one before, from 25.
TEST(Slides, OffsetsSlowDownByOnePixelAFrame)
{
    // The steps run 25, 24 and so on down to 4, which add up to 319. That takes 22 steps, so the
    // end values below hold only with 23 offsets; changing SLIDE_FRAMES means changing them too.
    for (int i = 1; i < SLIDE_FRAMES; i++) {
        EXPECT_EQ(forward_slide[i] - forward_slide[i - 1], 26 - i) << i;
        EXPECT_EQ(backward_slide[i - 1] - backward_slide[i], 26 - i) << i;
    }
    EXPECT_EQ(forward_slide[0], 0);
    EXPECT_EQ(forward_slide[SLIDE_FRAMES - 1], 319);
    EXPECT_EQ(backward_slide[0], 320);
    EXPECT_EQ(backward_slide[SLIDE_FRAMES - 1], 1);
}

TEST_F(DrawMenuTest, KeyBindingScreenSlidesInAndOutOnlyWithTransitions)
{
    current_menu = MENU_CONTROLS;
    gm_options.transitions = 1;
    // The slide runs inside this call, so its frames are already counted when it returns.
    gm_menu[MENU_CONTROLS].items[0].select_proc(); // Keyboard
    EXPECT_EQ(current_menu, MENU_KEYBOARD);
    EXPECT_EQ(menu_test::frames_presented(), SLIDE_FRAMES);
    EXPECT_EQ(times_heard(3), 1);
    frame_with_key(KEY_ESC);
    EXPECT_EQ(current_menu, 23);
    // The count keeps growing through the test: one frame per offset on the way in and as many on
    // the way out.
    EXPECT_EQ(menu_test::frames_presented(), 2 * SLIDE_FRAMES);

    gm_options.transitions = 0;
    gm_menu[MENU_CONTROLS].items[0].select_proc();
    frame_with_key(KEY_ESC);
    EXPECT_EQ(current_menu, 23);
    EXPECT_EQ(menu_test::frames_presented(), 2 * SLIDE_FRAMES) << "no slide without transitions";
}

// What the main menu's loop hands to the display, frame by frame (frame 0 is the menu's
// first showing, before the loop): whether the frame was presented, and whether it is what
// a fresh drawing of the menu at that frame shows. A key is pressed after one frame, and
// the loop is left after the last.
struct MENU_RUN {
    // Both are indexed by frame number, and their length tells the hook which frame it is in.
    std::vector<bool> presented, as_drawn;
    // The value of gm_changed_frames at the previous frame; a different value now means that a
    // frame was presented in between.
    long changed_before = 0;
    // Borrowed from the test, which points it at the fixture's bitmap.
    BITMAP *fresh = nullptr;
    // A key_frame of -1 matches no frame, so nothing is pressed.
    int key_code = 0, key_frame = -1, last_frame = 0;
};
// Global because the present hook is a plain function and receives only the bitmap.
MENU_RUN menu_run;

void watch_menu_frame(BITMAP *bp)
{
    MENU_RUN &r = menu_run;
    const int frame = static_cast<int>(r.presented.size());
    r.presented.push_back(gm_changed_frames != r.changed_before);
    r.changed_before = gm_changed_frames;
    // Drawn afresh at the marker's tick of this frame, which a drawing moves on by one.
    const int tick = gm_select_sprite.frame;
    // Set back by one so that the drawing lands on the tick the loop has just shown. The tick is
    // restored afterwards, or watching would change the animation being watched.
    gm_select_sprite.frame = tick - 1;
    draw_menu_screen(r.fresh, 0, 0);
    gm_select_sprite.frame = tick;
    bool same = true;
    // Compares w bytes a row, which covers whole rows at one byte per pixel.
    for (int y = 0; y < bp->h && same; y++)
        same = std::memcmp(bp->line[y], r.fresh->line[y], static_cast<size_t>(bp->w)) == 0;
    r.as_drawn.push_back(same);
    // Pressed after this frame has been recorded, so the loop can react to it in the next frame at
    // the earliest.
    if (frame == r.key_frame)
        key[r.key_code] = 1;
    if (frame == r.last_frame)
        menu_quit = 1;
}

// The idle main menu presents only the frames in which its marker turns, one in every step
// of the marker's animation; a key that moves the highlight or opens a menu is presented on
// the next frame whatever the marker does. Every frame, presented or not, is the menu as a
// fresh drawing shows it.
TEST_F(DrawMenuTest, IdleMainMenuPresentsOnlyTheFramesThatChange)
{
    struct CASE {
        const char *name;
        int key_code; // 0: nothing pressed
        int menu_after, selected_after;
    };
    const CASE cases[] = {
        {"nothing pressed", 0, MENU_MAIN, 0},
        {"Down moves the highlight", KEY_DOWN, MENU_MAIN, 1},
        {"Escape moves it to Exit", KEY_ESC, MENU_MAIN, MAIN_MENU_EXIT_ITEM},
        {"Enter opens a menu", KEY_ENTER, MENU_PLAY, 0},
    };
    const int frames = 120, key_frame = 9;
    // A delay of 0 or 1 means a turn in every frame; the floor of 1 also keeps the divisions below
    // from dividing by zero.
    const int step = gm_select_animation.delay > 1 ? gm_select_animation.delay : 1;
    ASSERT_GT(gm_select_animation.frame_count, 1) << "a marker that animates";
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the main menu with item 0 highlighted. The base version is named
        // on purpose: the override would create a second bitmap and lose the first.
        MenuFixture::SetUp();
        menu_run = MENU_RUN{};
        menu_run.fresh = bp;
        menu_run.key_code = c.key_code;
        menu_run.key_frame = c.key_code ? key_frame : -1;
        menu_run.last_frame = frames;
        // Taken just before the run, so frames presented earlier do not count as a change in frame
        // 0.
        menu_run.changed_before = gm_changed_frames;
        gm_present_hook = watch_menu_frame;
        gm_select_sprite.frame = 0; // the first showing draws tick 1, loop frame i tick 1 + i
        gm_main_menu();
        gm_present_hook = nullptr;
        EXPECT_EQ(current_menu, c.menu_after);
        EXPECT_EQ(gm_menu[current_menu].selected, c.selected_after);
        // An assertion that stops the test, since the loop below indexes both vectors up to this
        // length.
        ASSERT_EQ(static_cast<int>(menu_run.presented.size()), frames + 1);
        int presented = 0;
        for (int i = 1; i <= frames; i++) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            EXPECT_TRUE(menu_run.as_drawn[i]);
            // Loop frame i draws tick 1 + i. With a step of 8, for example, the marker would turn
            // in frames 7, 15 and 23.
            const bool marker_turns = (1 + i) % step == 0;
            const bool after_key = c.key_code && i == key_frame + 1;
            // Frame 1 is expected to be presented whatever the marker does. A key pressed after
            // frame 9 has to show in frame 10.
            EXPECT_EQ(menu_run.presented[i], i == 1 || marker_turns || after_key);
            presented += menu_run.presented[i];
        }
        // The 2 allows for frame 1 and the frame after the key, on top of the marker's turns.
        EXPECT_LE(presented, frames / step + 2) << "far fewer frames presented than waited";
    }
}

} // namespace

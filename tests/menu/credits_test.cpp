// credits_test.cpp -- the credits on the shipped data: the sections and their lines, where
// each line is drawn, the frames of the drops and fly-ins, the pauses on a counted clock,
// and the skips by Escape.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/wait_clock.h"
#include "front_fixture.h"
#include "menu/credits.h"
#include "menu/menu.h"

namespace {

constexpr int SECTIONS = 16;
constexpr int name_counts[SECTIONS] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 3, 1, 2, 2, 6, 1, 1};
constexpr const char *headings[SECTIONS] = {
    "Game Idea",    "Support",     "Game Design",     "Programming",
    "BeOS Port",    "Graphics",    "Music and Sound", "Base Library",
    "Sound Engine", "Sound Tools", "Graphics Tools",  "Programming Tools",
    "Other Tools",  "Testing",     "Thanks",          "Special Thanks"};

// Frames of one section with transitions: the drop, each name in and out, the rise.
constexpr int DROP_FRAMES = 31, FLY_FRAMES = 21;
int animated_frames(int names) { return 2 * DROP_FRAMES + 2 * FLY_FRAMES * names; }
int all_names()
{
    int n = 0;
    for (int c : name_counts)
        n += c;
    return n;
}

// The state of the credits in one presented frame: the clock, and the section on screen.
struct SEEN {
    int clock_ms;
    int section; // -1 when no heading is visible
    CREDIT shown;
};
std::vector<SEEN> seen;
std::vector<BITMAP *> kept; // whole frames, when asked for

int clock_ms = 0;
int press_at_ms = -1;    // Escape goes down when the counted clock reaches this
int press_at_frame = -1; // or once this many frames have been presented
bool keep_frames = false;

// After every wait: the time the credits have paused, and Escape when it is due.
void count_rest(unsigned int rested_ms)
{
    clock_ms += static_cast<int>(rested_ms);
    if (press_at_ms >= 0 && clock_ms >= press_at_ms)
        key[KEY_ESC] = 1;
}

void look(BITMAP *b)
{
    SEEN s{clock_ms, -1, {}};
    for (int i = 0; i < credits.count; i++)
        if (credits.credit[i].title.visible) {
            s.section = i;
            s.shown = credits.credit[i];
        }
    seen.push_back(s);
    if (keep_frames) {
        BITMAP *copy = create_bitmap_ex(8, b->w, b->h);
        blit(b, copy, 0, 0, 0, 0, b->w, b->h);
        kept.push_back(copy);
    }
    if (press_at_frame >= 0 && front.frames == press_at_frame)
        key[KEY_ESC] = 1;
}

struct CreditsTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        screen_buffer = create_bitmap_ex(8, 320, 240);
        seen.clear();
        kept.clear();
        clock_ms = 0;
        press_at_ms = press_at_frame = -1;
        keep_frames = false;
        gm_use_test_clock(count_rest);
        front.on_frame = look;
    }
    void TearDown() override
    {
        gm_use_test_clock(nullptr);
        for (BITMAP *b : kept)
            destroy_bitmap(b);
        kept.clear();
        FrontEndTest::TearDown();
    }
    int swooshes() const { return times_heard(gm_sound[SOUND_SWOOSH]); }
};

// Rows and columns of frame b that differ from the menu background.
struct INK {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};
INK ink_of(BITMAP *b)
{
    INK k;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (b->line[y][x] != gm_menu_bg_image->line[y][x]) {
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
            }
    return k;
}

bool all_lines_hidden()
{
    for (const CREDIT &c : credits.credit) {
        if (c.title.visible)
            return false;
        for (const CREDIT_LINE &n : c.name)
            if (n.visible)
                return false;
    }
    return true;
}

} // namespace

TEST_F(CreditsTest, SixteenSectionsWithTheirHeadingsAndLineCounts)
{
    build_credit_list();
    ASSERT_EQ(credits.count, SECTIONS);
    EXPECT_EQ(credits.title_font, &gm_big_menu_font);
    EXPECT_EQ(credits.name_font, &gm_big_menu_font_green);
    for (int i = 0; i < SECTIONS; i++) {
        const CREDIT &c = credits.credit[i];
        SCOPED_TRACE(headings[i]);
        EXPECT_STREQ(c.title.text, headings[i]);
        EXPECT_EQ(c.name_count, name_counts[i]);
        // Every line says something and fits the screen in its font.
        for (int j = 0; j < c.name_count; j++) {
            EXPECT_GT(std::strlen(c.name[j].text), 0u);
            EXPECT_LE(static_cast<int>(std::strlen(c.name[j].text)) * credits.name_font->w, 320);
        }
        EXPECT_LE(static_cast<int>(std::strlen(c.title.text)) * credits.title_font->w, 320);
    }
    // Built again, it is the same list, not a longer one.
    build_credit_list();
    EXPECT_EQ(credits.count, SECTIONS);
    EXPECT_EQ(credits.credit[13].name_count, 6);
}

TEST_F(CreditsTest, ListKeepsWithinItsLimits)
{
    CREDIT_LIST list{};
    add_name(&list, "no heading yet");
    EXPECT_EQ(list.count, 0);
    add_credit(&list, "A heading much longer than thirty-one characters");
    EXPECT_EQ(std::strlen(list.credit[0].title.text), 31u);
    for (int j = 0; j < 12; j++)
        add_name(&list, "name");
    EXPECT_EQ(list.credit[0].name_count, 10);
    for (int i = 1; i < 40; i++)
        add_credit(&list, "more");
    EXPECT_EQ(list.count, 32);
    list.credit[5].title.visible = 1;
    list.credit[31].name[9].visible = 1;
    clear_credit_list(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.credit[0].name_count, 0);
    EXPECT_EQ(list.credit[5].title.visible, 0);
    EXPECT_EQ(list.credit[31].name[9].visible, 0);
}

TEST_F(CreditsTest, LinesAreDrawnCentredPlusTheirOffset)
{
    struct CASE {
        const char *name;
        int x, visible;
        int expected_left; // where the text starts; -1: nothing drawn
    };
    // "ABC" in the 12-pixel font is 36 wide: centred on a 100-wide target it starts at 32.
    const CASE cases[] = {
        {"centred", 0, 1, 32},
        {"right of centre", 7, 1, 39},
        {"left of centre", -30, 1, 2},
        {"hidden", 0, 0, -1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        CREDIT_LIST list{};
        list.title_font = list.name_font = &gm_big_menu_font;
        add_credit(&list, "X");
        add_name(&list, "ABC");
        list.credit[0].name[0] = {"ABC", c.x, 5, c.visible};
        BITMAP *got = create_bitmap_ex(8, 100, 30), *want = create_bitmap_ex(8, 100, 30);
        clear_bitmap(got);
        clear_bitmap(want);
        draw_credits(got, &list);
        if (c.expected_left >= 0)
            zel_textout(want, &gm_big_menu_font, c.expected_left, 5, "ABC");
        EXPECT_TRUE(same_pixels(got, want));
        destroy_bitmap(got);
        destroy_bitmap(want);
    }
}

TEST_F(CreditsTest, WithoutTransitionsEachSectionStandsCentredForThreeSeconds)
{
    gm_options.transitions = 0;
    keep_frames = true;
    show_credits();
    ASSERT_EQ(front.frames, SECTIONS);
    EXPECT_TRUE(front.heard.empty());
    const int title_h = gm_big_menu_font.h, name_h = gm_big_menu_font_green.h;
    for (int i = 0; i < SECTIONS; i++) {
        SCOPED_TRACE(headings[i]);
        EXPECT_EQ(seen[i].section, i);
        EXPECT_EQ(seen[i].clock_ms, 3000 * i);
        // The block of heading and names is centred on line 120.
        const int block = title_h + 2 + name_counts[i] * name_h;
        const int top = 120 - block / 2;
        EXPECT_EQ(seen[i].shown.title.y, top);
        EXPECT_EQ(seen[i].shown.name[name_counts[i] - 1].y, top + block - name_h);
        // And so is what is drawn, within a glyph's margin.
        const INK k = ink_of(kept[i]);
        EXPECT_GE(k.top, top);
        EXPECT_LT(k.bottom, top + block + 2);
        EXPECT_NEAR((k.top + k.bottom) / 2.0, 120, 3);
        EXPECT_NEAR((k.left + k.right) / 2.0, 160, 7);
    }
    EXPECT_EQ(clock_ms, 3000 * SECTIONS);
    EXPECT_TRUE(all_lines_hidden());
}

TEST_F(CreditsTest, WithTransitionsHeadingsDropAndNamesFlyInFromAlternateSides)
{
    build_credit_list();
    do_credits(&credits);
    int expected = 0;
    for (int n : name_counts)
        expected += animated_frames(n);
    ASSERT_EQ(front.frames, expected);
    EXPECT_EQ(swooshes(), 2 * all_names()); // one for each name in and out
    EXPECT_EQ(clock_ms, 3000 * SECTIONS);
    EXPECT_TRUE(all_lines_hidden());

    // "Support" (section 1): its two names come in from the right and from the left.
    int start = animated_frames(name_counts[0]);
    const int top = seen[start + DROP_FRAMES - 1].shown.title.y;
    for (int f = 0; f < DROP_FRAMES; f++)
        EXPECT_EQ(seen[start + f].shown.title.y, top - 120 + 4 * f) << "drop frame " << f;
    for (int f = 0; f < FLY_FRAMES; f++) {
        const SEEN &in0 = seen[start + DROP_FRAMES + f];
        const SEEN &in1 = seen[start + DROP_FRAMES + FLY_FRAMES + f];
        EXPECT_EQ(in0.shown.name[0].x, 320 - 16 * f) << "name 0 in, frame " << f;
        EXPECT_EQ(in0.shown.name[1].visible, 0);
        EXPECT_EQ(in1.shown.name[1].x, 16 * f - 320) << "name 1 in, frame " << f;
        EXPECT_EQ(in1.shown.name[0].x, 0);
        // Out again, each the other way: name 0 to the left, name 1 to the right.
        const SEEN &out0 = seen[start + DROP_FRAMES + 2 * FLY_FRAMES + f];
        const SEEN &out1 = seen[start + DROP_FRAMES + 3 * FLY_FRAMES + f];
        EXPECT_EQ(out0.shown.name[0].x, -16 * f) << "name 0 out, frame " << f;
        EXPECT_EQ(out1.shown.name[1].x, 16 * f) << "name 1 out, frame " << f;
    }
    // The pause falls between the last fly-in and the first fly-out.
    EXPECT_EQ(seen[start + DROP_FRAMES + 2 * FLY_FRAMES - 1].clock_ms, 3000);
    EXPECT_EQ(seen[start + DROP_FRAMES + 2 * FLY_FRAMES].clock_ms, 6000);
    const int rise = start + DROP_FRAMES + 4 * FLY_FRAMES;
    for (int f = 0; f < DROP_FRAMES; f++)
        EXPECT_EQ(seen[rise + f].shown.title.y, top - 4 * f) << "rise frame " << f;

    // "Testing" (section 13, six names) stands centred on line 120 like the others.
    start = 0;
    for (int i = 0; i < 13; i++)
        start += animated_frames(name_counts[i]);
    const CREDIT &testing = seen[start + animated_frames(6) / 2].shown;
    EXPECT_STREQ(testing.title.text, "Testing");
    const int block = gm_big_menu_font.h + 2 + 6 * gm_big_menu_font_green.h;
    EXPECT_EQ(testing.title.y, 120 - block / 2);
    EXPECT_EQ(testing.name[5].y + gm_big_menu_font_green.h, 120 - block / 2 + block);
}

TEST_F(CreditsTest, EscapeDuringAFlyInFinishesThatSectionWithoutPauseAndEnds)
{
    press_at_frame = DROP_FRAMES + 5; // while the first name flies in
    build_credit_list();
    do_credits(&credits);
    EXPECT_EQ(front.frames, animated_frames(name_counts[0]));
    EXPECT_EQ(clock_ms, 0); // no pause
    EXPECT_EQ(seen.back().section, 0);
    EXPECT_TRUE(all_lines_hidden());
}

TEST_F(CreditsTest, EscapeDuringThePauseEndsItAtOnce)
{
    struct CASE {
        const char *name;
        int transitions, press_at_ms, frames, clock_ms;
    };
    const CASE cases[] = {
        // Held on: the pause ends within a slice; the section finishes moving and the
        // credits end.
        {"with transitions", 1, 1000, animated_frames(name_counts[0]), 1000},
        // Held at the end of the third page: the credits end after it.
        {"without transitions, end of a pause", 0, 3000 * 2 + 2990, 3, 3000 * 2 + 2990},
        {"without transitions, at the start", 0, 10, 1, 10},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        front.frames = 0;
        seen.clear();
        clock_ms = 0;
        key[KEY_ESC] = 0;
        gm_options.transitions = c.transitions;
        press_at_ms = c.press_at_ms;
        build_credit_list();
        do_credits(&credits);
        EXPECT_EQ(front.frames, c.frames);
        EXPECT_EQ(clock_ms, c.clock_ms);
        EXPECT_TRUE(all_lines_hidden());
    }
}

TEST_F(CreditsTest, AKeyHeldFromTheMenuDoesNotSkip)
{
    gm_options.transitions = 0;
    key[KEY_ESC] = 1; // still down from leaving a menu
    show_credits();
    EXPECT_EQ(front.frames, SECTIONS);
}

TEST_F(CreditsTest, WithTransitionsTheMenuSlidesAwayAndBackWithASwooshEach)
{
    constexpr int SLIDE = 23;
    press_at_frame = SLIDE + 1; // the first section only, to keep the run short
    keep_frames = true;
    show_credits();
    const int section = animated_frames(name_counts[0]);
    ASSERT_EQ(front.frames, SLIDE + section + SLIDE);
    EXPECT_EQ(swooshes(), 2 + 2 * name_counts[0]);
    EXPECT_EQ(front.heard.front().sample, gm_sound[SOUND_SWOOSH]);
    EXPECT_EQ(front.heard.front().after_frames, 0);
    EXPECT_EQ(front.heard.back().sample, gm_sound[SOUND_SWOOSH]);
    EXPECT_EQ(front.heard.back().after_frames, SLIDE + section);
    // The plain background follows the menu in from the left: columns 0..s-1 of a slide
    // frame show the picture's last s columns.
    const int *offsets[2] = {forward_slide, backward_slide};
    const int first_frame[2] = {0, SLIDE + section};
    for (int way = 0; way < 2; way++)
        for (int k = 0; k < SLIDE; k++) {
            const int s = offsets[way][k];
            BITMAP *f = kept[static_cast<size_t>(first_frame[way] + k)];
            bool follows = true;
            for (int y = 0; y < 240; y += 7)
                for (int x = 0; x < s && x < 320; x++)
                    follows = follows && f->line[y][x] == gm_menu_bg_image->line[y][320 - s + x];
            EXPECT_TRUE(follows) << (way ? "back" : "out") << " frame " << k << " offset " << s;
        }
}

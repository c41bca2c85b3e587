// score_screens_test.cpp -- the high-score tables as drawn with the game's own fonts: the
// score and time fields, dimmed rows around a new entry, the title lines; which typed
// characters a name keeps; which games enter a table.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/game.h"
#include "core/result.h"
#include "menu/score_screens.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"

namespace {

// This list and entry_objects are parallel: load_game_fonts reads the object at an index into the
// font at the same index. A font added to one needs its partner in the other, and the loop's count
// of 5 raised.
ZELFONT *const entry_fonts[] = {&gm_menu_font, &gm_big_menu_font_red, &gm_big_menu_font_green,
                                &gm_big_menu_font_red_un, &gm_big_menu_font_green_un};
const char *const entry_objects[] = {"menu_font", "menu_rfont_big", "menu_gfont_big",
                                     "menu_urfont_big", "menu_ugfont_big"};

// Zero until load_game_fonts has run, so positions built on W and H belong inside a test body and
// not in a constant or a static table.
int W, H;  // the big menu fonts' cell
// A name starts at x 34 and has 16 cells before this edge. With a cell 12 pixels wide FIELD is 34
// + 192 = 226, and the five cells of a score or time end at 286.
int FIELD; // left edge of the score or time field

// The menu fonts as the game ships them, read from the built data file.
void load_game_fonts()
{
    const char *dir = std::getenv("GAME_DIR");
    // A fatal assertion returns from this function, so a null dir never reaches the std::string
    // built below.
    ASSERT_NE(dir, nullptr) << "GAME_DIR names the built game";
    for (int i = 0; i < 5; i++) {
        const std::string name = std::string(dir) + "/gm.dat#" + entry_objects[i];
        ASSERT_EQ(load_zelfont(entry_fonts[i], name.c_str()), 1) << name;
    }
    W = gm_big_menu_font_green.w;
    H = gm_big_menu_font_green.h;
    FIELD = 34 + 16 * W;
}

// The fonts are loaded once for the whole suite, while the scores, the dimming state and the page
// are set afresh for each test. Tests may therefore change gm_scores freely.
class ScoreScreens : public testing::Test {
protected:
    static void SetUpTestSuite() { load_game_fonts(); }
    static void TearDownTestSuite()
    {
        for (ZELFONT *f : entry_fonts)
            destroy_zelfont(f);
    }
    void SetUp() override
    {
        gm_options.destroyer_blocks = 1;
        // The two options are pinned along with the scores because they are globals that another
        // test in the program may have left at other values.
        gm_options.frenzy_time = 1;
        gm_reset_scores();
        fdark = 0;
        bp = create_bitmap(320, 240);
        clear_to_color(bp, 0);
        // The tables are checked on a bare page, whatever pictures another test loaded.
        background = gm_menu_bg_image;
        // Both pictures are only put aside: TearDown hands the same pointers back. With them
        // drawn, the blank checks and the glyph comparisons, which count background pixels too,
        // would fail.
        heading = gm_high_score_image;
        gm_menu_bg_image = gm_high_score_image = nullptr;
    }
    void TearDown() override
    {
        gm_menu_bg_image = background;
        gm_high_score_image = heading;
        destroy_bitmap(bp);
        gm_destroy_scores(&gm_scores);
        fdark = 0;
    }
    BITMAP *background = nullptr, *heading = nullptr;

    // The cell at (x, y) holds exactly the glyph of the character, and nothing else, in
    // its first `lines` lines (all when negative).
    bool glyph_at(const ZELFONT &f, int x, int y, int code, int lines = -1) const
    {
        // Pixels of colour 0 in the glyph are compared as well, so leftovers of another character
        // in the cell make it fail. A cell that runs off the page fails too, since Allegro's
        // getpixel gives -1 there.
        for (int j = 0; j < (lines < 0 ? f.h : lines); j++)
            for (int i = 0; i < f.w; i++)
                if (getpixel(bp, x + i, y + j) != getpixel(f.glyph[code], i, j))
                    return false;
        return true;
    }
    bool text_at(const ZELFONT &f, int x, int y, const char *text, int lines = -1) const
    {
        // The cast keeps a character above 127 from becoming a negative glyph index. An empty text
        // passes without looking at a pixel.
        for (int i = 0; text[i]; i++)
            if (!glyph_at(f, x + i * f.w, y, static_cast<unsigned char>(text[i]), lines))
                return false;
        return true;
    }
    bool blank(int x, int y, int w, int h) const
    {
        // The right and lower edges are exclusive, so neighbouring areas can be checked without
        // overlap. Colour 0 is what SetUp clears the page to.
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (getpixel(bp, i, j) != 0)
                    return false;
        return true;
    }

    BITMAP *bp = nullptr;
};

// Rows follow at steps of H, so place n, counted from 0, has its top at ROW0 + n * H. Dimmed rows
// stand 2 lines lower.
constexpr int ROW0 = 82; // top of the first row

TEST_F(ScoreScreens, ScoresStandRightAlignedInTheirField)
{
    // The field is five cells wide. 777 takes the last three and so starts at FIELD + 2 * W, while
    // 12345 fills it from FIELD itself.
    gm_scores.classic_score[0] = 777;
    gm_scores.classic_score[1] = 12345;
    std::strcpy(gm_scores.classic_name[0], "Ada");
    draw_high_scores(bp, &gm_scores, TABLE_CLASSIC);
    const ZELFONT &green = gm_big_menu_font_green;
    EXPECT_TRUE(text_at(green, 34, ROW0, "Ada"));
    EXPECT_TRUE(blank(FIELD, ROW0, 2 * W, H)) << "two blank places before a three-digit score";
    EXPECT_TRUE(text_at(green, FIELD + 2 * W, ROW0, "777"));
    EXPECT_TRUE(text_at(green, FIELD, ROW0 + H, "12345"));
    // The leading space is compared like a digit: it covers the second cell of the field, and 200
    // ends in the fifth.
    EXPECT_TRUE(text_at(gm_big_menu_font_red, FIELD + W, ROW0 + 9 * H, " 200")) << "rows 3..9 red";
}

TEST_F(ScoreScreens, DestroyerTimesReadAsMinutesAndSeconds)
{
    // The first index picks the table and the second the place, so these two lines set the fifth
    // row of the table drawn as TABLE_DESTROYER + 1. Single digits are padded with a zero, which
    // makes a time exactly five cells.
    gm_scores.destroyer_minutes[1][4] = 5;
    gm_scores.destroyer_seconds[1][4] = 7;
    draw_high_scores(bp, &gm_scores, TABLE_DESTROYER + 1);
    EXPECT_TRUE(text_at(gm_big_menu_font_red, FIELD, ROW0 + 4 * H, "05:07"));
    EXPECT_TRUE(text_at(gm_big_menu_font_green, FIELD, ROW0, "01:20"));
    EXPECT_TRUE(text_at(gm_big_menu_font_red, FIELD, ROW0 + 9 * H, "11:00"));
}

TEST_F(ScoreScreens, RowsAroundANewEntryAreDimmedAndLower)
{
    // The new score goes in between 1800 at place 3 and 1400, which moves from place 4 to 5. The
    // rows below move down as well, so the last row now reads 400 and the old 200 is gone.
    gm_make_room({0, 1500, 0, 0}, &gm_scores, 4);
    // fdark holds the place plus one, which leaves 0 to mean that no row is being entered.
    fdark = 5; // the entry at place 4
    draw_high_scores_pos(bp, &gm_scores, TABLE_CLASSIC, 0, 0, 1);
    EXPECT_TRUE(text_at(gm_big_menu_font_red, FIELD + W, ROW0 + 4 * H, "1500")) << "the entry";
    // Dimming keeps the colour of the row: the first three use the green _un font and the later
    // ones the red.
    EXPECT_TRUE(text_at(gm_big_menu_font_green_un, FIELD + W, ROW0 + 2, "4000"));
    EXPECT_TRUE(text_at(gm_big_menu_font_green_un, 34, ROW0 + 2 * H + 2, "D7 Evazuder"));
    // The row above the entry reaches 2 lines into it, where the entry is drawn over it.
    EXPECT_TRUE(text_at(gm_big_menu_font_red_un, FIELD + W, ROW0 + 3 * H + 2, "1800", H - 2));
    EXPECT_TRUE(text_at(gm_big_menu_font_red_un, FIELD + W, ROW0 + 5 * H + 2, "1400"));
    EXPECT_TRUE(text_at(gm_big_menu_font_red_un, FIELD + 2 * W, ROW0 + 9 * H + 2, "400"));

    // The table after a game is always drawn whole.
    clear_to_color(bp, 0);
    // The test has not reset fdark since setting it to 5, so finding the top row in the bright
    // font at ROW0, not at ROW0 + 2, shows that this call does not dim.
    draw_high_scores(bp, &gm_scores, TABLE_CLASSIC);
    EXPECT_TRUE(text_at(gm_big_menu_font_green, FIELD + W, ROW0, "4000"));
}

TEST_F(ScoreScreens, PlacesStandBesideTheNamesAndALongNameKeepsOffItsScore)
{
    std::strcpy(gm_scores.classic_name[0], "WWWWWWWWWWWWWWWWWWWW"); // twenty characters
    gm_scores.classic_score[0] = 77777;
    draw_high_scores(bp, &gm_scores, TABLE_CLASSIC);
    // The place numbers have two cells, ending half a cell before the names. With W at 12 the
    // column starts at 34 - 6 - 24 = 4, so "10" is drawn at 4 and a single digit at 16.
    const int place_x = 34 - W / 2 - 2 * W;
    EXPECT_TRUE(text_at(gm_big_menu_font_green, place_x + W, ROW0, "1"));
    EXPECT_TRUE(text_at(gm_big_menu_font_green, place_x + W, ROW0 + 2 * H, "3"));
    EXPECT_TRUE(text_at(gm_big_menu_font_red, place_x + W, ROW0 + 3 * H, "4"))
        << "in the row's colour";
    EXPECT_TRUE(text_at(gm_big_menu_font_red, place_x, ROW0 + 9 * H, "10"));
    EXPECT_TRUE(text_at(gm_big_menu_font_green, FIELD, ROW0, "77777")) << "the score reads whole";
    // The sixteenth cell of the name begins at FIELD - W. Its left half must hold ink and its
    // right half none, so a long name is cut after fifteen and a half cells.
    EXPECT_TRUE(blank(FIELD - W / 2, ROW0, W / 2, H)) << "with a gap after the name";
    EXPECT_FALSE(blank(FIELD - W, ROW0, W / 2, H)) << "the name fills its room";
    EXPECT_TRUE(text_at(gm_big_menu_font_green, 34, ROW0 + H, "D7 Evazuder"))
        << "a short name is as it was";
}

TEST_F(ScoreScreens, TheNewEntrysRowIsHighlightedOnceTyped)
{
    // gm_new_row counts places from 0, unlike fdark, and -1 means no new entry. It is put back
    // straight after the drawing because it is a global.
    gm_new_row = 4;
    draw_high_score_screen(bp, TABLE_CLASSIC, 0, 0);
    gm_new_row = -1;
    const int top = ROW0 + 4 * H;
    EXPECT_NE(getpixel(bp, 3, top - 1), 0) << "the bar's frame";
    // The probes avoid the text: with 12-pixel cells x 3 lies left of the place numbers, which
    // start at 4, and x 300 lies right of the score, which ends at 286.
    EXPECT_NE(getpixel(bp, 300, top + H / 2), 0) << "the bar behind the row";
    EXPECT_EQ(getpixel(bp, 300, top - H / 2), 0) << "the row above is bare";
    EXPECT_EQ(getpixel(bp, 300, top + H + H / 2), 0) << "the row below is bare";

    // Without this the bar of the first drawing could still be on the page and be taken for one of
    // the second.
    clear_to_color(bp, 0);
    draw_high_score_screen(bp, TABLE_CLASSIC, 0, 0);
    EXPECT_EQ(getpixel(bp, 300, top + H / 2), 0) << "no bar when no entry was just made";
}

struct TITLE_CASE {
    const char *name;
    int table;
    const char *text; // the whole line as drawn, time included
};

TEST_F(ScoreScreens, EachKindOfTableHasItsTitle)
{
    // The offset from the first table of a kind gives its size: n stands for (n + 1) * 50 blocks
    // or (n + 1) * 30 seconds. TABLE_FRENZY + 4 is thus 150 seconds, shown as 02:30.
    const TITLE_CASE cases[] = {
        {"classic", TABLE_CLASSIC, "Classic Mode"},
        {"destroyer 50", TABLE_DESTROYER, "Destroyer Mode (50 Blocks)"},
        {"destroyer 500", TABLE_DESTROYER + 9, "Destroyer Mode (500 Blocks)"},
        {"frenzy 0:30", TABLE_FRENZY, "Frenzy Mode (00:30)"},
        {"frenzy 2:30", TABLE_FRENZY + 4, "Frenzy Mode (02:30)"},
        {"frenzy 5:00", TABLE_FRENZY + 9, "Frenzy Mode (05:00)"},
    };
    const ZELFONT &f = gm_menu_font;
    for (const TITLE_CASE &c : cases) {
        clear_to_color(bp, 0);
        draw_high_scores(bp, &gm_scores, c.table);
        const int length = static_cast<int>(std::strlen(c.text));
        // The halving drops a remainder, so an odd length sits half a cell right of centre.
        // Nineteen characters of 8 pixels start at 160 - 9 * 8 = 88.
        const int left = 160 - length / 2 * f.w;
        EXPECT_TRUE(text_at(f, left, 231, c.text)) << c.name;
        // The strips on both sides must be empty, which catches a title longer than the expected
        // text or one drawn twice.
        EXPECT_TRUE(blank(0, 231, left, f.h)) << c.name;
        EXPECT_TRUE(blank(left + length * f.w, 231, 320 - left - length * f.w, f.h)) << c.name;
    }
}

TEST_F(ScoreScreens, OffsetsDisplaceTheWholeTable)
{
    draw_high_scores_pos(bp, &gm_scores, TABLE_FRENZY + 1, -20, -3, 1);
    // Rows and title move by the same amounts: the title's line goes from 231 to 228.
    EXPECT_TRUE(text_at(gm_big_menu_font_green, FIELD + W - 20, ROW0 - 3, " 600"));
    EXPECT_TRUE(text_at(gm_menu_font, 160 - 9 * 8 - 20, 228, "Frenzy Mode (01:00)"));

    clear_to_color(bp, 0);
    draw_high_scores_pos(bp, &gm_scores, TABLE_COUNT, 0, 0, 1);
    EXPECT_TRUE(blank(0, 0, 320, 240)) << "a number above 20 draws nothing";
}

TEST_F(ScoreScreens, NamesKeepOnlyCharactersTheFontsDraw)
{
    // The two lists meet at both ends of the range: 31 is refused and the space taken, '~' is
    // taken and 127 refused. Backspace, Enter and Escape (8, 13 and 27) are among those refused.
    for (int c : {'A', 'z', '0', ' ', '~', '!', '_'})
        EXPECT_TRUE(gm_name_character(c)) << c;
    for (int c : {0, 8, 9, 13, 27, 31, 127, 128, 200, 255})
        EXPECT_FALSE(gm_name_character(c)) << c;
}

struct ENTRY_CASE {
    const char *name;
    int mode;
    int8_t state;
    bool quit;
    int minutes, seconds;
    uint32_t score;
    // Counted from 0, with 10 meaning that the game enters no table.
    int place;
};

TEST_F(ScoreScreens, QuitOrLostDestroyerGamesEnterNoTable)
{
    // The first three games share a time of one minute, so the state and the quit flag alone
    // decide between place 0 and none. The classic game is quit as well, yet its 2000 points take
    // place 3, ahead of the default 1800.
    const ENTRY_CASE cases[] = {
        {"destroyer won fast", MODE_DESTROYER, STATE_WON, false, 1, 0, 0, 0},
        {"destroyer quit fast", MODE_DESTROYER, STATE_PLAYING, true, 1, 0, 0, 10},
        {"destroyer lost fast", MODE_DESTROYER, STATE_OUT, false, 1, 0, 0, 10},
        {"destroyer won slowly", MODE_DESTROYER, STATE_WON, false, 20, 0, 0, 10},
        {"classic quit keeps its score", MODE_CLASSIC, STATE_PLAYING, true, 0, 0, 2000, 3},
        {"frenzy out of time", MODE_FRENZY, STATE_OUT, false, 0, 0, 600, 0},
        {"two players", MODE_NORMAL_TOP_SCORE, STATE_WON, false, 0, 0, 9999, 10},
    };
    for (const ENTRY_CASE &c : cases) {
        GM_GAME g{};
        g.mode = static_cast<uint8_t>(c.mode);
        g.state = c.state;
        g.score = c.score;
        // The finishing time is passed through the global clock, minutes first, and not through
        // the game structure.
        gm_clock[0] = c.minutes;
        gm_clock[1] = c.seconds;
        EXPECT_EQ(core_entry_place(&g, &gm_scores, c.quit), c.place) << c.name;
    }
    // Cleared by hand because the fixture does not touch the clock, and a time left here would
    // reach later tests.
    gm_clock[0] = 0;
    gm_clock[1] = 0;
}

} // namespace

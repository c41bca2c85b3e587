// playfield_test.cpp -- what a game screen shows: counters, clocks, the well's cells by
// animation frame, the falling stack, the flash of marked runs and the paused view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bitmap/sprites.h"
#include "core/clearing.h"
#include "core/field.h"
#include "core/game.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "modes/frame.h"
#include "store/config.h"
#include "store/scores.h"
#include "support/test_theme.h"

namespace {

// The well is smaller than the screen's usual needs but still large enough to hold a stack, a run
// of three and an empty margin around them.
constexpr int PF_WELL_W = 6;
constexpr int PF_WELL_H = 13;
// Board rows count from the top of the hidden rows. There are three of these, so board row 3 is
// visible row 0 and the floor is row 15, visible row 12.
constexpr int PF_ROWS = PF_WELL_H + HIDDEN_ROWS;
constexpr int PF_EMPTY = TEST_BLOCK_COLOUR; // the empty well is block image 0 tiled

// Both players' records over the test theme, with wells of their own and nothing in them.
class PlayfieldScreen : public testing::Test {
protected:
    // The game records only point into these vectors, so the fixture owns the cells and must
    // outlive each use of the pointers.
    std::vector<uint8_t> board[2], marks[2];
    int32_t clock[2]{};

    void SetUp() override
    {
        build_test_theme(&gm_theme, PF_WELL_W, PF_WELL_H);
        gm_field_from_theme(&gm_field, &gm_theme);
        for (int p = 0; p < 2; p++) {
            GM_GAME *g = &gm_game[p];
            // The records are globals, so each is destroyed and rebuilt in place to drop what an
            // earlier test left. This has to come before the pointers and settings below, which it
            // would wipe.
            g->~GM_GAME();
            new (g) GM_GAME{};
            // The vectors get their full size before data() is taken, because a later change of
            // size could move the storage and leave the record pointing at freed memory.
            board[p].assign(PF_WELL_W * PF_ROWS, 0);
            marks[p].assign(PF_WELL_W * PF_ROWS, 0);
            g->board = board[p].data();
            g->marks = marks[p].data();
            // A sub-bitmap shares its pixels with the canvas, so whatever is drawn into the well
            // can be read from either one, and clearing the canvas clears the well too.
            g->well_bitmap = create_sub_bitmap(gm_theme.canvas, gm_theme.well_x[p],
                                               gm_theme.well_y[p], PF_WELL_W * 16, PF_WELL_H * 16);
            g->player = static_cast<uint8_t>(p);
            g->level = 1;
            g->drop_interval = level_chart[0];
        }
        // Scores and options are also globals that draw_game consults, so a known start keeps one
        // test's choices from changing another's digits.
        gm_scores.classic_score[0] = 0;
        gm_options.frenzy_time = 0;
        gm_options.destroyer_blocks = 0;
        initialize_effect_blocks(&gm_effects_blocks);
    }

    void TearDown() override
    {
        for (GM_GAME &g : gm_game) {
            // The wells go before the theme because they are views into its canvas.
            destroy_bitmap(g.well_bitmap);
            g.well_bitmap = nullptr;
            // The vectors die with the fixture while the global records live on, so the pointers
            // are cleared rather than left dangling.
            g.board = g.marks = nullptr;
        }
        destroy_test_theme(&gm_theme);
    }

    // Cells are stored row by row, and the row includes the hidden ones: column 1 of board row 3
    // is index 3 * 6 + 1 = 19.
    uint8_t &cell(int p, int column, int row) { return board[p][row * PF_WELL_W + column]; }
    uint8_t &mark(int p, int column, int row) { return marks[p][row * PF_WELL_W + column]; }

    // The colour at the middle of a visible cell of a player's well.
    int shown(int p, int column, int visible_row)
    {
        // The middle of a 16-pixel cell lies outside its top-right quarter, so this reads the gem
        // and not the mark of a wild card or bomb.
        return getpixel(gm_game[p].well_bitmap, column * 16 + 8, visible_row * 16 + 8);
    }

    // Glyph c of the test font is a square of colour c, so the canvas spells what was drawn.
    std::string text_at(int x, int y, int length)
    {
        // A place where nothing was drawn on a cleared canvas gives a NUL character, not a space,
        // so expected texts for bare fields are strings of NULs.
        std::string s;
        for (int i = 0; i < length; i++)
            s += static_cast<char>(getpixel(gm_theme.canvas, x + i * 8 + 4, y + 4));
        return s;
    }
};

using PlayfieldCounters = PlayfieldScreen;

TEST_F(PlayfieldCounters, ArePaddedAndTheBlockCounterFollowsTheMode)
{
    struct Case {
        const char *name;
        int player, mode;
        uint32_t score;
        int cleared, left, level, minutes, seconds;
        const char *score_text, *counter_text, *level_text, *clock_text;
    };
    // Cleared and left counts differ in every row, so the expected text tells which one the mode
    // shows: 45 cleared and 9 left give "0045" in classic and "0009" in destroyer. Padding sets a
    // minimum width only, so 12345 keeps all five digits.
    const Case cases[] = {
        {"classic", 0, MODE_CLASSIC, 123, 45, 9, 7, 3, 7, "00123", "0045", "07", "03:07"},
        {"destroyer counts down", 0, MODE_DESTROYER, 0, 45, 9, 1, 0, 0, "00000", "0009", "01",
         "00:00"},
        {"frenzy", 0, MODE_FRENZY, 99999, 1234, 9, 20, 99, 59, "99999", "1234", "20", "99:59"},
        {"two-player destroyer", 1, MODE_NORMAL_DESTROYER, 5, 45, 120, 3, 12, 0, "00005", "0120",
         "03", "12:00"},
        {"battle destroyer", 1, MODE_BATTLE_DESTROYER, 42, 45, 0, 3, 1, 1, "00042", "0000", "03",
         "01:01"},
        {"battle top score", 1, MODE_BATTLE_TOP_SCORE, 42, 77, 9, 3, 1, 1, "00042", "0077", "03",
         "01:01"},
        {"more digits than the field", 0, MODE_CLASSIC, 0, 12345, 0, 1, 0, 0, "00000", "12345",
         "01", "00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, digits of the previous row could stay on the canvas and pass for new ones.
        clear_to_color(gm_theme.canvas, 0);
        GM_GAME *g = &gm_game[c.player];
        g->mode = static_cast<uint8_t>(c.mode);
        g->score = c.score;
        g->blocks_cleared = c.cleared;
        g->blocks_left = c.left;
        g->level = c.level;
        // The clock is passed as minutes, then seconds, and is separate from the game record.
        clock[0] = c.minutes;
        clock[1] = c.seconds;
        draw_game(g, &gm_theme, clock);
        const int p = c.player;
        EXPECT_EQ(text_at(gm_theme.score_x[p], gm_theme.score_y[p], 5), c.score_text);
        // The length follows the expected text, since the counter is normally four digits wide but
        // grows to five for 12345.
        EXPECT_EQ(text_at(gm_theme.counter_x[p], gm_theme.counter_y[p],
                          static_cast<int>(strlen(c.counter_text))),
                  c.counter_text);
        EXPECT_EQ(text_at(gm_theme.level_x[p], gm_theme.level_y[p], 2), c.level_text);
        EXPECT_EQ(text_at(gm_theme.clock_x, gm_theme.clock_y, 5), c.clock_text);
    }
}

TEST_F(PlayfieldCounters, HighScoreToBeatAndBestTimeByMode)
{
    // The chosen entries differ from entry 0 of their tables, so using the wrong index shows.
    // Frenzy time 3 must give 900 and not 50.
    gm_scores.classic_score[0] = 500;
    gm_scores.frenzy_score[0][0] = 50;
    gm_scores.frenzy_score[3][0] = 900;
    // Entry 0 holds 1:01, so a destroyer count of -1 that was taken as 0 would show "01:01" where
    // "00:00" is expected.
    gm_scores.destroyer_minutes[0][0] = 1;
    gm_scores.destroyer_seconds[0][0] = 1;
    gm_scores.destroyer_minutes[2][0] = 4;
    gm_scores.destroyer_seconds[2][0] = 9;
    struct Case {
        const char *name;
        int mode, frenzy_time, destroyer_blocks;
        uint32_t score;
        // These are std::string and not char pointers because a bare field is five NULs, which a C
        // string would cut to nothing.
        std::string high_text, best_text;
    };
    // Only what applies is drawn: a field a mode has no use for stays bare.
    const std::string none(5, '\0');
    // The high score is the larger of the stored best and the running score: 500 against 123 shows
    // 500, but against 700 shows 700. With frenzy time 12 there is no stored best, so the running
    // score of 100 stands alone.
    const Case cases[] = {
        {"classic below the best", MODE_CLASSIC, 0, 0, 123, "00500", none},
        {"classic above the best follows the score", MODE_CLASSIC, 0, 0, 700, "00700", none},
        {"frenzy of the chosen time", MODE_FRENZY, 3, 0, 100, "00900", none},
        {"frenzy time outside the tables", MODE_FRENZY, 12, 0, 100, "00100", none},
        {"destroyer of the chosen count", MODE_DESTROYER, 0, 2, 700, none, "04:09"},
        {"destroyer count outside the tables", MODE_DESTROYER, 0, -1, 700, none, "00:00"},
        {"two players", MODE_BATTLE_LAST_OUT, 3, 2, 700, none, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A bare field is only recognisable on a cleared canvas; otherwise the digits of the row
        // before would still be there.
        clear_to_color(gm_theme.canvas, 0);
        gm_options.frenzy_time = c.frenzy_time;
        gm_options.destroyer_blocks = c.destroyer_blocks;
        gm_game[0].mode = static_cast<uint8_t>(c.mode);
        gm_game[0].score = c.score;
        draw_game(&gm_game[0], &gm_theme, clock);
        EXPECT_EQ(text_at(gm_theme.high_score_x, gm_theme.high_score_y, 5), c.high_text);
        EXPECT_EQ(text_at(gm_theme.best_time_x, gm_theme.best_time_y, 5), c.best_text);
    }
}

// A mode takes off the background only what it has no use for: pixels planted where the
// layout keeps the second well, the player labels, "BEST" and "HIGH" stay or go by mode.
TEST_F(PlayfieldCounters, TheBackgroundKeepsOnlyWhatTheModeUses)
{
    gm_theme.best_time_y = 200; // "BEST" two rows over it, clear of "HIGH", as shipped
    const int w = gm_theme.font.w, h = gm_theme.font.h;
    // Each spot is a single pixel inside the area that a mode either wipes or leaves alone.
    struct SPOT {
        const char *what;
        int x, y;
    };
    // The order here is the order of the flags in each case's kept array, so a spot added or moved
    // needs the same change in every row.
    const SPOT spots[] = {
        {"second well", gm_theme.well_x[1] + 20, gm_theme.well_y[1] + 30},
        {"second preview", gm_theme.preview_x[1] + 4, gm_theme.preview_y[1] + 20},
        {"2P label", gm_theme.score_x[1] + 3 * w + 3, gm_theme.score_y[1] - 2 * h + 3},
        {"BEST label", gm_theme.best_time_x + w, gm_theme.best_time_y - 2 * h + 3},
        {"HIGH label", gm_theme.high_score_x - 5 * w + 3, gm_theme.high_score_y + 3},
        {"first well", gm_theme.well_x[0] + 20, gm_theme.well_y[0] + 30},
    };
    struct Case {
        const char *name;
        int mode;
        bool kept[6];
    };
    const Case cases[] = {
        {"classic", MODE_CLASSIC, {false, false, false, false, true, true}},
        {"frenzy", MODE_FRENZY, {false, false, false, false, true, true}},
        {"destroyer", MODE_DESTROYER, {false, false, false, true, false, true}},
        {"two players", MODE_BATTLE_LAST_OUT, {true, true, true, false, false, true}},
    };
    // The planted colour has to differ from TEST_BG_COLOUR, or a wiped spot could not be told from
    // a kept one.
    constexpr int MARK = 77;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Preparing the background alters the bitmap itself, so each case repaints it and plants
        // the pixels again.
        clear_to_color(gm_theme.background, TEST_BG_COLOUR);
        for (const SPOT &s : spots)
            putpixel(gm_theme.background, s.x, s.y, MARK);
        draw_prepare_background(&gm_theme, c.mode);
        for (int i = 0; i < 6; i++) {
            const int now = getpixel(gm_theme.background, spots[i].x, spots[i].y);
            EXPECT_EQ(now, c.kept[i] ? MARK : TEST_BG_COLOUR) << spots[i].what;
        }
    }
}

using PlayfieldWell = PlayfieldScreen;

// Visible row 0 holds codes 1..6 (columns 2 and 5 marked); row 1 holds a wild card and a bomb
// unmarked, then a wild card and a bomb marked. The hidden rows above are full of gems.
TEST_F(PlayfieldWell, CellImagesFollowTheAnimationFrame)
{
    // Code 1 in the hidden rows would show up in the visible well if the drawing forgot to skip
    // them. Column 4 is empty below its top visible gem, which is why the checks for leaks look
    // there.
    for (int c = 0; c < PF_WELL_W; c++) {
        for (int r = 0; r < HIDDEN_ROWS; r++)
            cell(0, c, r) = 1;
        cell(0, c, 3) = static_cast<uint8_t>(c + 1);
    }
    mark(0, 2, 3) = mark(0, 5, 3) = 1;
    const uint8_t row1[4] = {CELL_WILD, CELL_BOMB, CELL_WILD, CELL_BOMB};
    for (int c = 0; c < 4; c++)
        cell(0, c, 4) = row1[c];
    mark(0, 2, 4) = mark(0, 3, 4) = 1;
    // A gem in the last board row catches drawing that stops one row short or is shifted by the
    // hidden rows.
    cell(0, 0, PF_ROWS - 1) = 4;

    // In the test theme B + n is the plain image of colour n and F + n its flashing image, so a
    // single pixel tells both colour and state.
    const int B = TEST_BLOCK_COLOUR, F = TEST_FLASH_COLOUR;
    struct Case {
        int frame;
        bool runs;
        int row1[4];
    };
    // A wild card or bomb shows colour frame / 4 + 1, so frame 7 gives 2 and frame 16 gives 5. In
    // the plain view bombs flash on even frames. In the runs view only marked cells flash, so the
    // unmarked bomb at frame 0 is B + 1 and the marked one F + 1.
    const Case cases[] = {
        {0, false, {B + 1, F + 1, B + 1, F + 1}},  {1, false, {B + 1, B + 1, B + 1, B + 1}},
        {4, false, {B + 2, F + 2, B + 2, F + 2}},  {7, false, {B + 2, B + 2, B + 2, B + 2}},
        {16, false, {B + 5, F + 5, B + 5, F + 5}}, {19, false, {B + 5, B + 5, B + 5, B + 5}},
        {0, true, {B + 1, B + 1, F + 1, F + 1}},   {7, true, {B + 2, B + 2, F + 2, F + 2}},
        {16, true, {B + 5, B + 5, F + 5, F + 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << (c.runs ? " runs" : " plain"));
        clear_to_color(gm_theme.canvas, 0);
        gm_game[0].wild_frame = static_cast<uint8_t>(c.frame);
        // The empty well goes down first, because the cells are drawn over it and empty ones rely
        // on it for their look.
        draw_board_bg(&gm_game[0]);
        if (c.runs)
            draw_board_runs(&gm_game[0]);
        else
            draw_board(&gm_game[0]);
        for (int col = 0; col < PF_WELL_W; col++) {
            // Ordinary gems light up only when they are marked and the runs view is used; the
            // marks alone change nothing in the plain view.
            const bool lit = c.runs && (col == 2 || col == 5);
            EXPECT_EQ(shown(0, col, 0), (lit ? F : B) + col + 1) << "code " << col + 1;
        }
        for (int col = 0; col < 4; col++)
            EXPECT_EQ(shown(0, col, 1), c.row1[col]) << "row 1 column " << col;
        EXPECT_EQ(shown(0, 4, 1), PF_EMPTY) << "the hidden rows are not drawn into the well";
        EXPECT_EQ(shown(0, 4, 2), PF_EMPTY) << "the hidden rows are not drawn into the well";
        EXPECT_EQ(shown(0, 0, PF_WELL_H - 1), B + 4) << "the floor row is the last visible row";
        EXPECT_EQ(getpixel(gm_theme.canvas, gm_theme.well_x[0] + 8, gm_theme.well_y[0] - 1), 0)
            << "nothing is drawn above the well";
    }
}

// A wild card and a bomb carry the theme's marks (glyphs 7 and 8 of its font) at their
// cell's top-right corner wherever they are drawn, over the gem of the colour they show;
// ordinary gems carry none. Glyph c of the test font is a square of colour c.
TEST_F(PlayfieldWell, WildCardsAndBombsCarryTheThemesMarksAtTheirTopRightCorner)
{
    // For an ordinary gem the expected mark colour is just the gem's own, since nothing covers its
    // corner.
    struct Case {
        const char *where;
        uint8_t code;
        int mark; // colour at the cell's top-right quarter
    };
    const int B = TEST_BLOCK_COLOUR;
    const Case cases[] = {
        {"well", CELL_WILD, CELL_WILD},    {"well", 3, B + 3},    {"stack", CELL_WILD, CELL_WILD},
        {"stack", CELL_BOMB, CELL_BOMB},   {"stack", 2, B + 2},   {"preview", CELL_WILD, CELL_WILD},
        {"preview", CELL_BOMB, CELL_BOMB}, {"preview", 5, B + 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " code " << int(c.code));
        GM_GAME *g = &gm_game[0];
        // Filling keeps the vector's storage in place, so the record's board pointer stays valid
        // from case to case.
        std::fill(board[0].begin(), board[0].end(), 0);
        // Frame 1 gives colour 1, and being odd it also keeps bombs from flashing, so the gem
        // under a mark is B + 1 for both.
        g->wild_frame = 1; // plain images of colour 1
        // The stack stands in column 1 with its top gem in the first visible row, the same cell
        // that the well cases fill, so both share one corner.
        g->shown_stack = GM_STACK{1, HIDDEN_ROWS, {c.code, c.code, c.code}, 1};
        // The preview draws from the next stack, not from the falling one.
        g->shown_next_stack = g->shown_stack;
        clear_to_color(gm_theme.canvas, 0);
        draw_board_bg(g);
        int x, y; // the cell's corner on the canvas
        // The place is a C string, so its contents are compared rather than its address.
        if (!std::strcmp(c.where, "well")) {
            cell(0, 1, HIDDEN_ROWS) = c.code;
            draw_board(g);
            x = gm_theme.well_x[0] + 16, y = gm_theme.well_y[0];
        } else if (!std::strcmp(c.where, "stack")) {
            draw_stack(g);
            x = gm_theme.well_x[0] + 16, y = gm_theme.well_y[0];
        } else {
            draw_preview(g);
            // The preview has its own position, and the stack's column plays no part in it.
            x = gm_theme.preview_x[0], y = gm_theme.preview_y[0];
        }
        // The mark covers 8 by 8 pixels, offsets 8 to 15 across and 0 to 7 down, so (12, 3) is
        // well inside it.
        EXPECT_EQ(getpixel(gm_theme.canvas, x + 12, y + 3), c.mark) << "the top-right quarter";
        const int gem = c.code >= CELL_WILD ? B + 1 : B + c.code;
        EXPECT_EQ(getpixel(gm_theme.canvas, x + 3, y + 12), gem) << "the gem round the mark";
        // Offset (8, 8) is the first row under the mark, which shows that the mark does not spill
        // downwards.
        EXPECT_EQ(getpixel(gm_theme.canvas, x + 8, y + 8), gem);
    }
}

// Colour 0 of the empty well is transparent like that of every other image: where the
// theme's empty cell has it, the background shows through, unless a gem covers it.
TEST_F(PlayfieldWell, EmptyWellLetsTheBackgroundShowThroughItsColourZero)
{
    // The holes are made at the centres of the first two cells, exactly where shown() samples.
    for (int col = 0; col < 2; col++)
        putpixel(gm_theme.empty_well, col * 16 + 8, 8, 0);
    cell(0, 1, HIDDEN_ROWS) = 3;
    clear_to_color(gm_theme.canvas, 0);
    // The background must be on the canvas before the well, since a transparent pixel only leaves
    // what is already there. Without this call the hole would read as the cleared colour 0.
    draw_bg();
    draw_board_bg(&gm_game[0]);
    draw_board(&gm_game[0]);
    EXPECT_EQ(shown(0, 0, 0), TEST_BG_COLOUR) << "the hole in an empty cell";
    EXPECT_EQ(shown(0, 1, 0), TEST_BLOCK_COLOUR + 3) << "a gem over the hole";
    EXPECT_EQ(shown(0, 2, 0), PF_EMPTY) << "an empty cell without a hole";
}

// A game draws each well's cells from a picture it keeps while none of their images changes.
// Over a theme whose empty well, a gem and the wild card's mark have holes (colour 0), as
// gems land and leave, the wild cards turn, marks flash, the background changes under the
// holes and the pictures are replaced, each well comes out pixel for pixel as the empty
// well and then its cells drawn one by one.
TEST_F(PlayfieldWell, WellFromItsKeptPictureIsTheWellDrawnCellByCell)
{
    putpixel(gm_theme.empty_well, 8, 8, 0);      // the background shows in cell (0, 0)
    putpixel(gm_theme.empty_well, 16 + 8, 8, 0); // and through gem 3's hole in cell (1, 0)
    putpixel(gm_theme.block_image[3], 8, 8, 0);
    putpixel(gm_theme.block_image[3], 2, 2, 0); // the empty well shows through this one
    // The hole in the mark lets the gem beneath show, so the comparison also covers a mark with
    // transparent pixels.
    putpixel(gm_theme.font.glyph[CELL_WILD], 1, 1, 0);
    enum CHANGE {
        PLANT,
        NOTHING,
        OTHER_WELL,
        GEM_LANDS,
        WILD_FRAME_SAME_COLOUR,
        WILD_CARDS_TURN,
        BACKGROUND_UNDER_HOLES,
        RUNS_LIT,
        RUNS_UNLIT,
        GEM_LEAVES,
        PICTURES_REPLACED,
    };
    struct STEP {
        const char *name;
        int player;
        CHANGE change;
    };
    // The steps run in order on the same two wells and each builds on what the earlier ones left,
    // so moving or removing one changes what the later ones test.
    const STEP steps[] = {
        {"gems planted", 0, PLANT},
        {"nothing changed", 0, NOTHING},
        {"the other well", 1, OTHER_WELL},
        {"the first well again", 0, NOTHING},
        {"a gem landed", 0, GEM_LANDS},
        {"the wild card's next frame, the same colour", 0, WILD_FRAME_SAME_COLOUR},
        {"the wild cards turn", 0, WILD_CARDS_TURN},
        {"the background changed under the holes", 0, BACKGROUND_UNDER_HOLES},
        {"marked runs lit", 0, RUNS_LIT},
        {"marked runs unlit", 0, RUNS_UNLIT},
        {"a gem left", 0, GEM_LEAVES},
        {"the other well again", 1, NOTHING},
        {"the pictures replaced", 0, PICTURES_REPLACED},
    };
    const int first = HIDDEN_ROWS, floor = PF_ROWS - 1;
    // The whole well is read row by row, 96 by 208 pixels, so a difference anywhere counts and not
    // just one at a cell's centre.
    auto well_pixels = [](int p) {
        std::vector<int> v;
        BITMAP *w = gm_game[p].well_bitmap;
        for (int y = 0; y < w->h; y++)
            for (int x = 0; x < w->w; x++)
                v.push_back(getpixel(w, x, y));
        return v;
    };
    for (const STEP &s : steps) {
        SCOPED_TRACE(s.name);
        GM_GAME *g = &gm_game[s.player];
        switch (s.change) {
        case PLANT:
            cell(0, 0, floor) = 1;
            cell(0, 1, first) = 3;
            cell(0, 2, first) = CELL_WILD;
            cell(0, 3, floor) = CELL_WILD;
            break;
        case NOTHING: break;
        // Player two's well is drawn between two draws of player one's, so a picture shared by
        // both players would show the wrong gems.
        case OTHER_WELL:
            cell(1, 0, floor) = 2;
            cell(1, 5, floor) = 3;
            break;
        case GEM_LANDS: cell(0, 4, floor) = 5; break;
        // Frames 0 and 1 both give colour 1, so the frame number changes but the wild card's image
        // does not.
        case WILD_FRAME_SAME_COLOUR: g->wild_frame = 1; break;
        // Frame 4 is the first with colour 2, so the kept wild cards are now out of date.
        case WILD_CARDS_TURN: g->wild_frame = 4; break;
        // Only the background changes here. The well must still show it through the holes,
        // although no cell or mark is different.
        case BACKGROUND_UNDER_HOLES:
            rectfill(gm_theme.background, 0, 0, 319, 239, TEST_BG_COLOUR + 1);
            break;
        case RUNS_LIT:
            mark(0, 0, floor) = mark(0, 3, floor) = 1;
            // Both the marks and runs_found are needed before cells light up, and flash frame 2 is
            // within the first lit stretch.
            g->runs_found = 1;
            g->flash_frame = 2;
            break;
        // Frame 5 is the first dark one after it. The marks stay set, so only the flash's phase
        // differs from the step before.
        case RUNS_UNLIT: g->flash_frame = 5; break;
        case GEM_LEAVES:
            cell(0, 0, floor) = 0;
            mark(0, 0, floor) = mark(0, 3, floor) = 0;
            // With runs_found back at 0, draw_game no longer advances a clearing.
            g->runs_found = 0;
            g->flash_frame = 0;
            break;
        case PICTURES_REPLACED:
            // The gem with code 5 that landed earlier is still in the well, so an old picture of
            // it would be seen. The bitmap keeps its address, so the change of its pixels has to
            // be announced by the release below.
            clear_to_color(gm_theme.block_image[5], TEST_BLOCK_COLOUR + 7);
            release_scaled_sprites(); // as a theme's release does
            break;
        }
        // This is read before draw_game, which moves the flash on while runs are found; read later
        // it could describe the next frame.
        const bool lit = g->runs_found && core_runs_lit(g);
        draw_bg();
        draw_board_bg(g);
        if (lit)
            draw_board_runs(g);
        else
            draw_board(g);
        // The reference is copied out first, because the next line clears the canvas it was drawn
        // on.
        const std::vector<int> cell_by_cell = well_pixels(s.player);
        clear_to_color(gm_theme.canvas, 0);
        // Both versions need the same background beneath them, since the holes let it into the
        // compared pixels.
        draw_bg();
        draw_game(g, &gm_theme, clock);
        EXPECT_TRUE(well_pixels(s.player) == cell_by_cell);
    }
    // The two drawings could agree and both be wrong, so one pixel is also checked against a known
    // colour. Cell (0, 0) is never filled, and its hole must show the repainted background.
    EXPECT_EQ(shown(0, 0, 0), TEST_BG_COLOUR + 1) << "the background through the empty well";
}

TEST_F(PlayfieldWell, FallingStackShowsOnlyItsGemsInVisibleRows)
{
    struct Case {
        int y;
        uint8_t active;
        uint8_t gems[3];
        int frame;
        // Gem i lands in visible row y + i - 3. At y = 1 only the third gem is in view, in row 0,
        // and at y = 0 all three are still hidden.
        int rows[4]; // visible rows 0..3 of the stack's column
    };
    const int B = TEST_BLOCK_COLOUR, F = TEST_FLASH_COLOUR, E = PF_EMPTY;
    // Each gem has its own code, so the expected rows also prove the order from top to bottom. For
    // the bombs, frame 8 gives colour 8 / 4 + 1 = 3 and flashes, while frame 9 has the same colour
    // without the flash.
    const Case cases[] = {
        {0, 1, {1, 2, 3}, 0, {E, E, E, E}},
        {1, 1, {1, 2, 3}, 0, {B + 3, E, E, E}},
        {2, 1, {1, 2, 3}, 0, {B + 2, B + 3, E, E}},
        {4, 1, {1, 2, 3}, 0, {E, B + 1, B + 2, B + 3}},
        {4, 0, {1, 2, 3}, 0, {E, E, E, E}},
        {3, 1, {CELL_BOMB, CELL_BOMB, CELL_BOMB}, 8, {F + 3, F + 3, F + 3, E}},
        {3, 1, {CELL_BOMB, CELL_BOMB, CELL_BOMB}, 9, {B + 3, B + 3, B + 3, E}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "y " << c.y << " active " << int(c.active) << " frame " << c.frame);
        clear_to_color(gm_theme.canvas, 0);
        GM_GAME *g = &gm_game[0];
        g->shown_stack = GM_STACK{2, c.y, {c.gems[0], c.gems[1], c.gems[2]}, c.active};
        g->wild_frame = static_cast<uint8_t>(c.frame);
        draw_board_bg(g);
        draw_stack(g);
        for (int r = 0; r < 4; r++)
            EXPECT_EQ(shown(0, 2, r), c.rows[r]) << "visible row " << r;
        // The pixel just above the well must stay clear, since a stack still partly hidden could
        // otherwise be drawn over the screen above.
        EXPECT_EQ(
            getpixel(gm_theme.canvas, gm_theme.well_x[0] + 2 * 16 + 8, gm_theme.well_y[0] - 1), 0);
    }
}

// A run of three in the floor row, marked, as the landing leaves it; each drawn frame is
// one frame of the rules' clearing. Battle scores the same pass by its own formula.
struct PlayfieldFlashCase {
    const char *name;
    int mode;
    uint32_t score;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const PlayfieldFlashCase &c, std::ostream *os) { *os << c.name; }

class PlayfieldFlash : public PlayfieldScreen,
                       public testing::WithParamInterface<PlayfieldFlashCase> {};

TEST_P(PlayfieldFlash, MarkedRunsFlashThroughEighteenDrawnFramesThenVanish)
{
    const int floor = PF_ROWS - 1;
    for (int p = 0; p < 2; p++)
        gm_game[p].mode = static_cast<uint8_t>(GetParam().mode);
    GM_GAME *g = &gm_game[0];
    for (int col = 0; col < 3; col++) {
        cell(0, col, floor) = 1;
        // The landing's work is done by hand here: cells are filled and marked, and runs_found
        // tells draw_game that there is something to clear.
        mark(0, col, floor) = 1;
    }
    g->runs_found = 1;
    // The waiting stack and the next one differ, 5 on top against 4, so the preview's colour tells
    // which of them is drawn.
    g->shown_stack = GM_STACK{3, 0, {5, 3, 2}, 0};
    g->stack = g->shown_stack;
    g->shown_next_stack = GM_STACK{0, 0, {4, 4, 4}, 0};

    std::string flashes;
    bool preview_shows_waiting_stack = true;
    // draw_game does more than draw here: each call also moves the clearing on by one frame, so
    // the number of calls is part of the test.
    for (int frame = 1; frame <= 18; frame++) {
        draw_game(g, &gm_theme, clock);
        flashes += shown(0, 1, PF_WELL_H - 1) == TEST_FLASH_COLOUR + 1 ? 'H' : '.';
        // The result is gathered with &=, so a single frame with the wrong preview makes it false
        // for good.
        preview_shows_waiting_stack &= getpixel(gm_theme.canvas, gm_theme.preview_x[0] + 8,
                                                gm_theme.preview_y[0] + 8) == TEST_BLOCK_COLOUR + 5;
    }
    // Two dark frames come first, then three lit ones alternate with three dark ones, and a last
    // dark frame makes 18.
    EXPECT_EQ(flashes, "..HHH...HHH...HHH.");
    EXPECT_TRUE(preview_shows_waiting_stack);
    EXPECT_EQ(g->runs_found, 0);
    EXPECT_EQ(g->score, GetParam().score);
    // The cells are unsigned, so a sum of zero means that all three are empty.
    EXPECT_EQ(cell(0, 0, floor) + cell(0, 1, floor) + cell(0, 2, floor), 0);
    // Launching comes after the clearing, which is what recorded the removed cells. The next index
    // moves down from EFFECT_BLOCK_COUNT, by three for this run.
    launch_removed_blocks(&gm_theme, &gm_effects_blocks);
    EXPECT_EQ(gm_effects_blocks.next, EFFECT_BLOCK_COUNT - 3) << "one flying block per cell";
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayfieldFlash,
                         testing::Values(PlayfieldFlashCase{"classic", MODE_CLASSIC, 18},
                                         PlayfieldFlashCase{"battle", MODE_BATTLE_TOP_SCORE, 19}),
                         [](const testing::TestParamInfo<PlayfieldFlashCase> &info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores, and must differ between cases.
                             return std::string(info.param.name);
                         });

// Each player's well bitmap covers the visible well at the player's place on the canvas.
TEST_F(PlayfieldScreen, WellBitmapLiesOverThePlayersVisibleWell)
{
    GM_GAME *g = &gm_game[1];
    // SetUp has already made a well for this player, so it is destroyed first; preparing a new one
    // would otherwise lose the old pointer.
    destroy_bitmap(g->well_bitmap);
    ASSERT_EQ(draw_prepare_well(g, &gm_theme), 1);
    ASSERT_NE(g->well_bitmap, nullptr);
    EXPECT_EQ(g->well_bitmap->w, PF_WELL_W * 16);
    EXPECT_EQ(g->well_bitmap->h, PF_WELL_H * 16);
    // Writing through the well's corner and reading the canvas proves both the position and that
    // the pixels are shared.
    putpixel(g->well_bitmap, 0, 0, 77);
    EXPECT_EQ(getpixel(gm_theme.canvas, gm_theme.well_x[1], gm_theme.well_y[1]), 77);
    draw_release_well(g);
    EXPECT_EQ(g->well_bitmap, nullptr);
    draw_release_well(g);                          // a second release is harmless
    ASSERT_EQ(draw_prepare_well(g, &gm_theme), 1); // for TearDown
}

TEST_F(PlayfieldScreen, PausedViewShowsEmptyWellsAndTheSharedFieldsOnlyWithPlayerOne)
{
    for (int p = 0; p < 2; p++) {
        // Every visible cell gets a gem with a code from 1 to 5, so no cell looks empty unless the
        // paused view hides it. PF_EMPTY is image 0 and matches none of them.
        for (int c = 0; c < PF_WELL_W; c++)
            for (int r = HIDDEN_ROWS; r < PF_ROWS; r++)
                cell(p, c, r) = static_cast<uint8_t>(1 + (c + r) % 5);
        gm_game[p].mode = MODE_NORMAL_TOP_SCORE;
        gm_game[p].score = 42;
        gm_game[p].shown_stack = GM_STACK{2, 5, {1, 2, 3}, 1};
    }
    clock[0] = 12;
    clock[1] = 34;
    struct Case {
        int player;
        std::string clock_text, high_text, best_text;
    };
    const std::string untouched(5, '\0');
    // The clock is shared by both players and comes only with player one. The high score and best
    // time stay bare for both, since a two-player mode uses neither.
    const Case cases[] = {{0, "12:34", untouched, untouched}, {1, untouched, untouched, untouched}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player + 1);
        // Player one's clock would otherwise remain on the canvas and seem to be drawn with player
        // two.
        clear_to_color(gm_theme.canvas, 0);
        draw_game_paused(&gm_game[c.player], &gm_theme, clock);
        EXPECT_EQ(shown(c.player, 2, 5), PF_EMPTY);
        EXPECT_EQ(shown(c.player, 0, PF_WELL_H - 1), PF_EMPTY);
        EXPECT_EQ(text_at(gm_theme.score_x[c.player], gm_theme.score_y[c.player], 5), "00042");
        // The preview must not be drawn at all while paused, so the pixel keeps the cleared colour
        // 0.
        EXPECT_EQ(getpixel(gm_theme.canvas, gm_theme.preview_x[c.player] + 8,
                           gm_theme.preview_y[c.player] + 8),
                  0);
        EXPECT_EQ(text_at(gm_theme.clock_x, gm_theme.clock_y, 5), c.clock_text);
        EXPECT_EQ(text_at(gm_theme.high_score_x, gm_theme.high_score_y, 5), c.high_text);
        EXPECT_EQ(text_at(gm_theme.best_time_x, gm_theme.best_time_y, 5), c.best_text);
    }
}

} // namespace

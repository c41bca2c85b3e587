// well_overlays_test.cpp -- what is drawn over a well: the combo's passes and points, the
// rows a battle combo sends, and the result card.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/field.h"
#include "core/game.h"
#include "core/player.h"
#include "core/runs.h"
#include "gfx/playfield.h"
#include "gfx/well_overlays.h"
#include "modes/frame.h"
#include "support/test_theme.h"

namespace {

class WellOverlays : public ::testing::Test {
protected:
    GM_THEME &theme = gm_theme;
    GM_GAME *game = &gm_game[0];
    void SetUp() override
    {
        build_test_theme(&theme);
        clear_to_color(theme.canvas, 0);
        for (int p = 0; p < 2; p++)
            fresh(p);
    }
    // A record with nothing in it for player p.
    static GM_GAME *fresh(int p)
    {
        GM_GAME *g = &gm_game[p];
        g->~GM_GAME();
        new (g) GM_GAME{};
        g->player = static_cast<uint8_t>(p);
        return g;
    }
    void TearDown() override { destroy_test_theme(&theme); }

    int well_w() const { return theme.well_w * theme.block_w; }

    // Every text drawn in the rows of player p's well, top to bottom, read back from the
    // glyph colours (glyph c of the test font is an 8 x 8 square of colour c).
    std::vector<std::string> texts(int p)
    {
        std::vector<std::string> out;
        const int x0 = theme.well_x[p], y0 = theme.well_y[p];
        for (int y = y0; y < y0 + theme.well_h * theme.block_h; y++) {
            std::string row;
            for (int x = x0; x < x0 + well_w(); x++) {
                const int c = getpixel(theme.canvas, x, y);
                if (c >= ' ' && c < 127 && (row.empty() || row.back() != c))
                    row += static_cast<char>(c);
            }
            if (!row.empty() && (out.empty() || out.back() != row))
                out.push_back(row);
        }
        return out;
    }
};

TEST_F(WellOverlays, AComboShowsItsPassesAndPointsOverItsWellWhileItLasts)
{
    struct CASE {
        const char *name;
        GM_COMBO_SHOWN shown;
        std::vector<std::string> seen;
    };
    const CASE cases[] = {
        {"a chain of three", {3, 540, 0, COMBO_SHOWN_STEPS}, {"x3", "+540"}},
        {"near its end", {2, 74, 0, 1}, {"x2", "+74"}},
        {"gone", {3, 540, 0, 0}, {}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(theme.canvas, 0);
        game->combo_shown = c.shown;
        draw_combo_shown(game, &theme);
        EXPECT_EQ(texts(0), c.seen);
        EXPECT_TRUE(texts(1).empty()) << "the other well is left alone";
    }
}

// Where the solid blocks of the rows sent are drawn: their leftmost column.
int solid_left(const GM_THEME &theme)
{
    for (int x = 0; x < theme.screen_w; x++)
        for (int y = 0; y < theme.screen_h; y++)
            if (getpixel(theme.canvas, x, y) == TEST_BLOCK_COLOUR + CELL_SOLID)
                return x;
    return -1;
}

TEST_F(WellOverlays, RowsSentFlyFromTheSendersWellToTheOther)
{
    for (int p = 0; p < 2; p++) {
        SCOPED_TRACE(p == 0 ? "player 1" : "player 2");
        game = fresh(p);
        const int from = theme.well_x[p] + well_w() / 2, to = theme.well_x[1 - p] + well_w() / 2;
        int last = -1;
        for (int left : {COMBO_SHOWN_STEPS, COMBO_SHOWN_STEPS / 2, 1}) {
            clear_to_color(theme.canvas, 0);
            game->combo_shown = {1, 20, 2, left};
            draw_combo_shown(game, &theme);
            const int x = solid_left(theme) + theme.block_w / 2;
            ASSERT_GE(x, 0);
            if (left == COMBO_SHOWN_STEPS)
                EXPECT_NEAR(x, from, 1) << "they start over the sender's well";
            else
                EXPECT_GT((x - last) * (to - from), 0) << "and move towards the other";
            last = x;
        }
        EXPECT_NEAR(last, to, theme.block_w) << "ending over the other well";
        EXPECT_TRUE(texts(p).empty()) << "one pass shows no count";
    }
}

TEST_F(WellOverlays, TheResultCardShowsItsLinesOverTheWell)
{
    GM_RESULT_CARD card{};
    draw_card_line(&card, "Player %d", 2);
    draw_card_line(&card, "Wins!");
    draw_card_line(&card, "Score %05d", 1234);
    game->player = 1;
    draw_result_card(game, &theme, &card);
    EXPECT_EQ(texts(1), (std::vector<std::string>{"Player 2", "Wins!", "Score 01234"}));
    EXPECT_TRUE(texts(0).empty());
}

TEST_F(WellOverlays, ACardLineIsCutToTheCardAndAFullCardKeepsItsLines)
{
    GM_RESULT_CARD card{};
    draw_card_line(&card, "%s", "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(card.line[0], "ABCDEFGHIJKL");
    for (int i = 0; i < CARD_LINES + 3; i++)
        draw_card_line(&card, "line %d", i);
    EXPECT_EQ(card.count, CARD_LINES);
    EXPECT_STREQ(card.line[CARD_LINES - 1], "line 4");
}

TEST_F(WellOverlays, APlayingFrameShowsTheCombo)
{
    ASSERT_EQ(draw_prepare_well(game, &gm_theme), 1);
    game->combo_shown = {3, 540, 0, COMBO_SHOWN_STEPS};
    uint8_t board[6 * 16] = {};
    uint8_t marks[6 * 16] = {};
    game->board = board;
    game->marks = marks;
    draw_game(game, &gm_theme, nullptr);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"x3", "+540"}));
    draw_release_well(game);
    game->board = game->marks = nullptr;
}

// The whole road of a chain: a planted well whose landing clears in three passes, played
// through the drawing's frames as a game plays them, ends showing "x3" and its points.
TEST_F(WellOverlays, AChainOfThreeShowsX3OverTheWell)
{
    gm_field_from_theme(&gm_field, &theme);
    ASSERT_EQ(initialize_game(game, &gm_field, 0, MODE_CLASSIC, 1), 1);
    ASSERT_EQ(draw_prepare_well(game, &theme), 1);
    // One column read from the top: each pass lets the gem above close the next run.
    const char *column = "3221112";
    const int rows = theme.well_h + HIDDEN_ROWS, n = static_cast<int>(std::strlen(column));
    for (int i = 0; i < n; i++)
        game->board[(rows - n + i) * theme.well_w] = static_cast<uint8_t>(column[i] - '0');
    game->board[(rows - 1) * theme.well_w + 1] = 3;
    game->board[(rows - 1) * theme.well_w + 2] = 3;
    game->stack.active = 0;
    core_find_runs(game, &gm_field);
    ASSERT_TRUE(game->runs_found);
    for (int frame = 0; frame < 200 && game->runs_found; frame++)
        draw_game(game, &theme, nullptr);
    ASSERT_FALSE(game->runs_found);
    clear_to_color(theme.canvas, 0);
    draw_game(game, &theme, nullptr);
    char points[16];
    std::snprintf(points, sizeof points, "+%d", static_cast<int>(game->score));
    EXPECT_EQ(texts(0), (std::vector<std::string>{"x3", points}));
    draw_release_well(game);
    destroy_game(game);
}

} // namespace

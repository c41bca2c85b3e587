// result_test.cpp -- how a finished game came out: the winner of a two-player game by every
// mode's rule, and the place a one-player game's entry takes.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/game.h"
#include "core/result.h"
#include "store/config.h"
#include "store/scores.h"

namespace {

TEST(CoreResult, WinnerOfEveryTwoPlayerMode)
{
    constexpr int8_t P = STATE_PLAYING, O = STATE_OUT, W = STATE_WON;
    struct CASE {
        const char *name;
        int mode;
        int8_t s1, s2;
        uint32_t score1, score2;
        int winner;
    };
    const CASE cases[] = {
        {"top score: the higher score", MODE_NORMAL_TOP_SCORE, O, O, 10, 200, 1},
        {"top score: player 1 higher", MODE_BATTLE_TOP_SCORE, O, O, 300, 200, 0},
        {"top score: equal scores tie", MODE_NORMAL_TOP_SCORE, O, O, 74, 74, WINNER_TIE},
        {"last out: the one not out", MODE_NORMAL_LAST_OUT, O, P, 900, 0, 1},
        {"last out: player 2 out", MODE_BATTLE_LAST_OUT, P, O, 0, 900, 0},
        {"last out: both out in one frame, player 2 asked first", MODE_BATTLE_LAST_OUT, O, O, 0, 0,
         0},
        {"destroyer: the one who reached the target", MODE_NORMAL_DESTROYER, O, W, 900, 0, 1},
        {"destroyer: both in one frame, player 1 stepped first", MODE_BATTLE_DESTROYER, W, W, 0, 0,
         0},
        {"destroyer: both out, nobody won", MODE_NORMAL_DESTROYER, O, O, 900, 10, WINNER_NONE},
    };
    static GM_GAME a, b;
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        a.state = c.s1;
        b.state = c.s2;
        a.score = c.score1;
        b.score = c.score2;
        EXPECT_EQ(core_winner(c.mode, &a, &b), c.winner);
    }
}

// The end screen and the score entry both ask this: they tell the same place.
TEST(CoreResult, EntryPlaceByScoreOrTime)
{
    gm_options.destroyer_blocks = 0;
    gm_options.frenzy_time = 0;
    gm_reset_scores();
    struct CASE {
        const char *name;
        int mode;
        int8_t state;
        bool quit;
        uint32_t score;
        int minutes, seconds;
        int place;
    };
    const CASE cases[] = {
        {"classic above the best", MODE_CLASSIC, STATE_OUT, false, 5000, 0, 0, 0},
        {"classic below the table", MODE_CLASSIC, STATE_OUT, false, 10, 0, 0, SCORE_NO_PLACE},
        {"frenzy by its own table", MODE_FRENZY, STATE_OUT, false, 250, 0, 0, 1},
        {"destroyer won in the best time", MODE_DESTROYER, STATE_WON, false, 0, 0, 10, 0},
        {"destroyer topped out", MODE_DESTROYER, STATE_OUT, false, 0, 0, 10, SCORE_NO_PLACE},
        {"destroyer quit", MODE_DESTROYER, STATE_PLAYING, true, 0, 0, 10, SCORE_NO_PLACE},
    };
    static GM_GAME g;
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        g.mode = static_cast<uint8_t>(c.mode);
        g.state = c.state;
        g.score = c.score;
        reset_clock(c.minutes, c.seconds);
        EXPECT_EQ(core_entry_place(&g, &gm_scores, c.quit), c.place);
        const GM_RESULT r = core_game_result(&g);
        EXPECT_EQ(r.minutes * 60 + r.seconds, c.minutes * 60 + c.seconds);
    }
    reset_clock(0, 0);
    gm_destroy_scores(&gm_scores);
}

} // namespace

// results_test.cpp -- the end of a game: the result messages of every mode by scores,
// states and the place in the score table, and the end screen's wait for its keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/player.h"
#include "display/display.h"
#include "gfx/playfield.h"
#include "gfx/well_overlays.h"
#include "modes/frame.h"
#include "modes/joystick.h"
#include "modes/results.h"
#include "store/config.h"
#include "store/scores.h"
#include "support/test_theme.h"

namespace {

using TEXTS = std::vector<std::string>;

// Copies the queued texts into strings, so that a comparison covers their number, order and
// wording at once and a failure prints both lists.
TEXTS list_texts(int player)
{
    TEXTS out;
    const MESSAGE_LIST &l = gm_game[player].messages;
    for (int i = 0; i < l.count; i++)
        out.emplace_back(l.text[i]);
    return out;
}

// Every expected message starts with this padding, so a text queued without it fails the
// comparison.
const std::string M = "            "; // results scroll in from the right

// place counts from 0, so 4 is told as "number 5" and 9 as "number 10"; 10 means the score did not
// enter the table. An empty text list means that the player is told nothing.
struct RESULT_CASE {
    const char *name;
    int mode;
    int8_t state[2];
    uint32_t score[2];
    int place;
    TEXTS player1, player2;
};

// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const RESULT_CASE &c, std::ostream *os) { *os << c.name; }

// What decides depends on the mode. Top Score compares scores, and 3000000000 must beat 5 although
// it would be negative as a signed 32-bit number. Last Out goes by who is out, so player 1 wins
// with 0 against 900. Destroyer goes by STATE_WON. Where both are out in Last Out, or both have
// won in Destroyer, player 1 is named the winner. A Destroyer player who topped out gets no
// message even with place 0.
const RESULT_CASE result_cases[] = {
    {"ClassicBest",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {1234, 0},
     0,
     {M + "Final Score - 1234", M + "Congratulations, you have the best score."},
     {}},
    {"ClassicFifth",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {1234, 0},
     4,
     {M + "Final Score - 1234", M + "You are ranked number 5 on the highest scores.",
      M + "Try for 1st."},
     {}},
    {"ClassicLast",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {200, 0},
     9,
     {M + "Final Score - 200", M + "You are ranked number 10 on the highest scores.",
      M + "Try for 1st."},
     {}},
    {"ClassicNotPlaced",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {7, 0},
     10,
     {M + "Final Score - 7", M + "Try for 1st."},
     {}},
    {"FrenzyBest",
     MODE_FRENZY,
     {STATE_OUT, 0},
     {500, 0},
     0,
     {M + "Final Score - 500", M + "Congratulations, you have the best score."},
     {}},
    {"FrenzyFifthHasNoFullStop",
     MODE_FRENZY,
     {STATE_OUT, 0},
     {150, 0},
     4,
     {M + "Final Score - 150", M + "You are ranked number 5 on the highest scores.",
      M + "Try for 1st"},
     {}},
    {"FrenzyNotPlaced",
     MODE_FRENZY,
     {STATE_OUT, 0},
     {0, 0},
     10,
     {M + "Final Score - 0", M + "Try for 1st"},
     {}},
    {"DestroyerWonBest",
     MODE_DESTROYER,
     {STATE_WON, 0},
     {900, 0},
     0,
     {M + "Congratulations, you have the best time."},
     {}},
    {"DestroyerWonFifth",
     MODE_DESTROYER,
     {STATE_WON, 0},
     {900, 0},
     4,
     {M + "You are ranked number 5 on the best times.", M + "Try for 1st."},
     {}},
    {"DestroyerWonNotPlaced",
     MODE_DESTROYER,
     {STATE_WON, 0},
     {900, 0},
     10,
     {M + "Try for 1st."},
     {}},
    {"DestroyerToppedOutIsToldNothing", MODE_DESTROYER, {STATE_OUT, 0}, {900, 0}, 0, {}, {}},
    {"TopScorePlayer1Higher",
     MODE_NORMAL_TOP_SCORE,
     {STATE_OUT, STATE_OUT},
     {300, 200},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"TopScorePlayer2Higher",
     MODE_BATTLE_TOP_SCORE,
     {STATE_OUT, STATE_OUT},
     {200, 300},
     10,
     {M + "You lose."},
     {M + "Congratulations player 2, you are the winner."}},
    {"TopScoreTie",
     MODE_NORMAL_TOP_SCORE,
     {STATE_OUT, STATE_OUT},
     {250, 250},
     10,
     {M + "You are tied."},
     {M + "You are tied."}},
    {"TopScoreComparedUnsigned",
     MODE_BATTLE_TOP_SCORE,
     {STATE_OUT, STATE_OUT},
     {3000000000u, 5},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"LastOutPlayer2Out",
     MODE_NORMAL_LAST_OUT,
     {0, STATE_OUT},
     {0, 900},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"LastOutPlayer1Out",
     MODE_BATTLE_LAST_OUT,
     {STATE_OUT, 0},
     {900, 0},
     10,
     {M + "You lose."},
     {M + "Congratulations player 2, you are the winner."}},
    {"LastOutBothOutPlayer1Wins",
     MODE_NORMAL_LAST_OUT,
     {STATE_OUT, STATE_OUT},
     {0, 0},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"DestroyerPlayer1Won",
     MODE_NORMAL_DESTROYER,
     {STATE_WON, 0},
     {0, 900},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"DestroyerPlayer2WonAfterPlayer1Out",
     MODE_BATTLE_DESTROYER,
     {STATE_OUT, STATE_WON},
     {900, 0},
     10,
     {M + "You lose."},
     {M + "Congratulations player 2, you are the winner."}},
    {"DestroyerBothWonPlayer1First",
     MODE_BATTLE_DESTROYER,
     {STATE_WON, STATE_WON},
     {0, 0},
     10,
     {M + "Congratulations player 1, you are the winner."},
     {M + "You lose."}},
    {"DestroyerBothOutIsToldNothing",
     MODE_NORMAL_DESTROYER,
     {STATE_OUT, STATE_OUT},
     {0, 0},
     10,
     {},
     {}},
    {"BattleDestroyerBothOutIsToldNothing",
     MODE_BATTLE_DESTROYER,
     {STATE_OUT, STATE_OUT},
     {5, 0},
     10,
     {},
     {}},
};

// The messages depend on mode, state and score in gm_game and on the place, so these tests set
// just those fields and need no theme or wells.
class ResultMessages : public testing::TestWithParam<RESULT_CASE> {
protected:
    void SetUp() override
    {
        const RESULT_CASE &c = GetParam();
        // Both players are filled in for one-player modes too, so nothing from the previous case
        // remains in player 2.
        for (int p = 0; p < 2; p++) {
            // The lists are globals that outlive a test; without this the messages of the case
            // before would still be in front of the new ones.
            initialize_message_list(&gm_game[p].messages);
            gm_game[p].mode = static_cast<uint8_t>(c.mode);
            gm_game[p].state = c.state[p];
            gm_game[p].score = c.score[p];
        }
    }
};

TEST_P(ResultMessages, TellEachPlayerHowTheGameWent)
{
    const RESULT_CASE &c = GetParam();
    // The place is the single argument; everything else is read from gm_game as SetUp() left it.
    queue_result_messages(c.place);
    EXPECT_EQ(list_texts(0), c.player1);
    // For the one-player modes this checks that player 2 is told nothing at all.
    EXPECT_EQ(list_texts(1), c.player2);
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < gm_game[p].messages.count; i++)
            EXPECT_EQ(gm_game[p].messages.style[i], 2) << "results scroll";
}

// The case names become part of the test names, where GoogleTest accepts just letters, digits and
// underscores and wants no duplicates. That is why they are written without spaces.
INSTANTIATE_TEST_SUITE_P(EveryMode, ResultMessages, testing::ValuesIn(result_cases),
                         [](const testing::TestParamInfo<RESULT_CASE> &i) { return i.param.name; });

// ---- the result cards ------------------------------------------------------------------

struct CARD_CASE {
    // The name also ends up in the test's name, so it must be unique within the table and free of
    // spaces.
    const char *name;
    int mode;
    int8_t state[2];
    uint32_t score[2];
    // The clock changes the wording: a Frenzy game that ends at 0:00 says "Time up!", one that
    // ends with 0:20 left says "Game over". A cleared Destroyer game shows it as its time, so {2,
    // 13} becomes "Time 02:13".
    int clock[2]; // minutes, seconds
    // Counted from 0 as in RESULT_CASE: 0 gives "New record!", 2 gives "Place 3" and 10 gives no
    // line. A Destroyer game that topped out gets no such line even with 0.
    int place;
    TEXTS player1, player2;
};

void PrintTo(const CARD_CASE &c, std::ostream *os) { *os << c.name; }

// Both players cleared 12 and 30 blocks, with longest combos of 2 and 3 passes.
const CARD_CASE card_cases[] = {
    {"ClassicNewRecord",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {1234, 0},
     {3, 10},
     0,
     {"Game over", "Score 01234", "Blocks 0012", "Combo x2", "New record!"},
     {}},
    {"ClassicThirdPlace",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {1234, 0},
     {3, 10},
     2,
     {"Game over", "Score 01234", "Blocks 0012", "Combo x2", "Place 3"},
     {}},
    {"ClassicNotPlaced",
     MODE_CLASSIC,
     {STATE_OUT, 0},
     {7, 0},
     {3, 10},
     10,
     {"Game over", "Score 00007", "Blocks 0012", "Combo x2"},
     {}},
    {"FrenzyTimeUp",
     MODE_FRENZY,
     {STATE_OUT, 0},
     {500, 0},
     {0, 0},
     10,
     {"Time up!", "Score 00500", "Blocks 0012", "Combo x2"},
     {}},
    {"FrenzyToppedOutBeforeTime",
     MODE_FRENZY,
     {STATE_OUT, 0},
     {500, 0},
     {0, 20},
     10,
     {"Game over", "Score 00500", "Blocks 0012", "Combo x2"},
     {}},
    {"DestroyerClearedWithTheBestTime",
     MODE_DESTROYER,
     {STATE_WON, 0},
     {900, 0},
     {2, 13},
     0,
     {"Cleared!", "Time 02:13", "Score 00900", "Blocks 0012", "Combo x2", "New record!"},
     {}},
    {"DestroyerToppedOut",
     MODE_DESTROYER,
     {STATE_OUT, 0},
     {900, 0},
     {2, 13},
     0,
     {"Game over", "Score 00900", "Blocks 0012", "Combo x2"},
     {}},
    {"BattleLastOutPlayer2Wins",
     MODE_BATTLE_LAST_OUT,
     {STATE_OUT, 0},
     {100, 200},
     {1, 0},
     10,
     {"Player 1", "Loses", "Score 00100", "Blocks 0012", "Combo x2"},
     {"Player 2", "Wins!", "Score 00200", "Blocks 0030", "Combo x3"}},
    {"TopScoreTie",
     MODE_NORMAL_TOP_SCORE,
     {STATE_OUT, STATE_OUT},
     {250, 250},
     {1, 0},
     10,
     {"Player 1", "Tied", "Score 00250", "Blocks 0012", "Combo x2"},
     {"Player 2", "Tied", "Score 00250", "Blocks 0030", "Combo x3"}},
    {"DestroyerBothOut",
     MODE_NORMAL_DESTROYER,
     {STATE_OUT, STATE_OUT},
     {0, 0},
     {1, 0},
     10,
     {"Player 1", "Game over", "Score 00000", "Blocks 0012", "Combo x2"},
     {"Player 2", "Game over", "Score 00000", "Blocks 0030", "Combo x3"}},
};

// Reads just the first count lines of a card; whatever the array holds beyond them is not part of
// the result.
TEXTS card_texts(const GM_RESULT_CARD &card)
{
    TEXTS out;
    for (int i = 0; i < card.count; i++)
        out.emplace_back(card.line[i]);
    return out;
}

// No state of its own is needed: the test body writes every field that the expected lines are made
// from.
class ResultCards : public testing::TestWithParam<CARD_CASE> {};

TEST_P(ResultCards, SayHowTheGameEndedAndWhatEachPlayerMadeOfIt)
{
    const CARD_CASE &c = GetParam();
    for (int p = 0; p < 2; p++) {
        gm_game[p].mode = static_cast<uint8_t>(c.mode);
        gm_game[p].state = c.state[p];
        gm_game[p].score = c.score[p];
        // The two players get different numbers, so a card that took its figures from the wrong
        // player would not match.
        gm_game[p].blocks_cleared = p == 0 ? 12 : 30;
        gm_game[p].longest_combo = p == 0 ? 2 : 3;
    }
    // The clock is shared by both players, and it is set before the cards are made because they
    // read it.
    gm_clock[0] = c.clock[0];
    gm_clock[1] = c.clock[1];
    GM_RESULT_CARD cards[2];
    gm_result_cards(c.place, cards);
    // The comparison includes the order of the lines: the player's heading where there are two,
    // the outcome, the figures and last the place.
    EXPECT_EQ(card_texts(cards[0]), c.player1);
    EXPECT_EQ(card_texts(cards[1]), c.player2);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ResultCards, testing::ValuesIn(card_cases),
                         [](const testing::TestParamInfo<CARD_CASE> &i) { return i.param.name; });

// ---- the end screen's wait ---------------------------------------------------------------

void release_keys()
{
    // Clears the whole key table rather than the keys pressed, so a test need not remember which
    // ones it used.
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

// Counts from 1 at the first frame shown; the script below and joystick_at_frame are both measured
// against it.
int presented = 0;
std::vector<int> keys_at_frame; // keys pressed after the frame of the same index
// With -1 the button is never pressed, since the count is at least 1 when it is compared.
int joystick_at_frame = -1;

// Called through gm_present_hook for a frame that would be shown. As game_over() does not return
// until its wait ends, this is where a test can press something while it runs.
void count_frame(BITMAP *)
{
    presented++;
    // Index i belongs to frame i + 1, so {0, 0, k} presses k once the third frame is out. An entry
    // of 0 presses nothing.
    for (size_t i = 0; i < keys_at_frame.size(); i++)
        if (static_cast<int>(i) + 1 == presented && keys_at_frame[i])
            key[keys_at_frame[i]] = 1;
    if (presented == joystick_at_frame)
        joy[0].button[0].b = 1;
}

// Two players on the test theme, a finished Top Score game, frames counted instead of shown.
class EndScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the field is taken from the theme, the games are built on the field,
        // and the wells need both game and theme.
        build_test_theme(&gm_theme);
        gm_field_from_theme(&gm_field, &gm_theme);
        for (int p = 0; p < 2; p++) {
            // A failed ASSERT leaves SetUp() at once, and GoogleTest then skips the test body, so
            // no test runs on a half-built game.
            ASSERT_EQ(initialize_game(&gm_game[p], &gm_field, p, MODE_NORMAL_TOP_SCORE, 1), 1);
            ASSERT_EQ(draw_prepare_well(&gm_game[p], &gm_theme), 1);
            gm_game[p].state = STATE_OUT;
        }
        // One test sets this to 1 and does not put it back, so it is reset here for whichever test
        // runs next.
        game_quit = 0;
        gm_options.vsync = 0;
        gm_options.effects = 1;
        presented = 0;
        keys_at_frame.clear();
        joystick_at_frame = -1;
        release_keys();
        // From here on the frames go to count_frame; its counters were reset just above.
        gm_present_hook = count_frame;
    }
    void TearDown() override
    {
        // The hook is a global, so it is taken out again to keep count_frame from being called in
        // tests that do not expect it.
        gm_present_hook = nullptr;
        release_keys();
        std::memset(static_cast<void *>(joy), 0, sizeof(JOYSTICK_INFO) * MAX_JOYSTICKS);
        num_joysticks = 0;
        zel_joy_enabled = 0;
        // The reverse of SetUp(): wells first, then their games, and the theme they were prepared
        // from last.
        for (int p = 0; p < 2; p++) {
            draw_release_well(&gm_game[p]);
            destroy_game(&gm_game[p]);
        }
        destroy_test_theme(&gm_theme);
    }
};

TEST_F(EndScreen, WaitsUntilEscapeSpaceOrEnterIsPressed)
{
    for (int k : {KEY_ESC, KEY_SPACE, KEY_ENTER}) {
        presented = 0;
        release_keys();
        // The script must contain one of the ending keys, or game_over() would go on waiting and
        // the test would hang.
        keys_at_frame = {0, 0, k}; // pressed after the third frame
        // Taken before the call, because these values need not start at zero in the second and
        // third rounds; the test asks just for a change.
        const int wild_before = gm_game[0].wild_frame;
        const int timer_before = gm_game[1].messages.timer;
        game_over();
        // The key goes down after frame 3 and is noticed before a fourth is shown.
        EXPECT_EQ(presented, 3) << "key " << k;
        EXPECT_NE(gm_game[0].wild_frame, wild_before) << "the previews' wild cards keep turning";
        EXPECT_GT(gm_game[1].messages.timer, timer_before) << "player 2's messages move";
    }
}

TEST_F(EndScreen, DrawsGameOverAtTheBanner)
{
    // One frame is enough: it is drawn to the canvas, the key ends the wait, and the canvas can
    // still be read afterwards.
    keys_at_frame = {KEY_ENTER};
    game_over();
    // Glyph c of the test font is a square of colour c.
    EXPECT_EQ(getpixel(gm_theme.canvas, gm_theme.banner_x + 8, gm_theme.banner_y), 'G');
    // The "G" lies one 8-pixel cell in from banner_x. Four letters and a space later comes the
    // "O", at 8 + 5 * 8 = 6 * 8.
    EXPECT_EQ(getpixel(gm_theme.canvas, gm_theme.banner_x + 6 * 8, gm_theme.banner_y), 'O');
}

TEST_F(EndScreen, DrawsEachPlayersCardOverTheWell)
{
    // Unequal scores decide a Top Score game, so one card must say "Wins!" and the other "Loses".
    gm_game[0].score = 300;
    gm_game[1].score = 200;
    keys_at_frame = {KEY_ENTER};
    game_over();
    // The card of player 1, the winner, says so: the "W" of "Wins!" in the middle of its well.
    bool wins = false, loses = false;
    // The height of the line within the card is left open: the loop searches 13 * 16 = 208 pixel
    // rows in one column and is content with a single hit.
    for (int y = gm_theme.well_y[0]; y < gm_theme.well_y[0] + 13 * 16; y++) {
        wins = wins || getpixel(gm_theme.canvas, gm_theme.well_x[0] + 48 - 20 + 1, y) == 'W';
        // Both words have five letters of 8 pixels, 40 in all. Centred on the middle of the well
        // at 48 they start at 48 - 20 = 28, and the 1 added lands inside the first letter.
        loses = loses || getpixel(gm_theme.canvas, gm_theme.well_x[1] + 48 - 20 + 1, y) == 'L';
    }
    EXPECT_TRUE(wins);
    EXPECT_TRUE(loses);
}

// The keys are checked before the first frame is drawn, but after the results are queued: no frame
// is shown, yet the messages are there.
TEST_F(EndScreen, EndsAtOnceWhenTheKeyIsAlreadyDown)
{
    for (int k : {KEY_ESC, KEY_SPACE, KEY_ENTER}) {
        presented = 0;
        release_keys();
        // Emptied in every round, so that a count above 0 can come just from this call and not
        // from the key tried before.
        initialize_message_list(&gm_game[0].messages);
        key[k] = 1;
        game_over();
        EXPECT_EQ(presented, 0) << "key " << k;
        EXPECT_GT(gm_game[0].messages.count, 0) << "the results are still queued";
    }
}

TEST_F(EndScreen, EndsOnButtonZeroOfTheFirstJoystick)
{
    num_joysticks = 1;
    zel_joy_enabled = 1;
    // Two buttons have to be reported, or the joystick layer would read button 0 as released and
    // the wait would never end.
    joy[0].num_buttons = 2;
    joy[0].button[1].b = 1; // another button does nothing
    // Button 1 is down from the start and must not end the wait; button 0 goes down after frame 2,
    // so exactly two frames are shown.
    joystick_at_frame = 2;
    game_over();
    EXPECT_EQ(presented, 2);
}

TEST_F(EndScreen, AQuitGameIsToldNothingAndNotKept)
{
    // No key is pressed here, so the quit flag alone has to make game_over() return, and it must
    // do so before any result is queued for either player.
    game_quit = 1;
    game_over();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(gm_game[0].messages.count, 0);
    EXPECT_EQ(gm_game[1].messages.count, 0);
}

} // namespace

// step_test.cpp -- the game step, levels, the two clocks, top-out, time-up, the Destroyer
// win, emptying a well, and when each mode's game is over.
#include "core/clock.h"
#include "core/levels.h"
#include "core/step.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

// Checks the rules of the game step on wells laid out by hand, calling the core functions directly
// instead of letting time pass. The tests share the fixture's p1, p2 and field and the global
// clock and drop amounts, so table tests put back what a case depends on before it runs, mostly
// with restart. The usual path is to plant blocks, let a step or core_find_runs mark the runs,
// call finish_combo to clear them, then step again to see what follows. States, block counts,
// messages and sounds are read afterwards.
class CoreStep : public RulesFixture {};

TEST_F(CoreStep, LevelRisesAtFortyFiveBlocksALevelOnePerPass)
{
    struct CASE {
        const char *name;
        int level;
        int cleared;
        int expected_level;
        int interval;
        bool level_up;
    };
    // The cases put the way out of level L at 45 * L blocks cleared: 45 for level 1, 225 for level
    // 5, 855 for level 19. 95 blocks are past both 45 and 90, yet one call gives level 2, not 3.
    // At level 20 the count of 900 still announces a level up while level and interval stay as
    // they are.
    const CASE cases[] = {
        {"just short of level 2", 1, 44, 1, 670, false},
        {"level 2 at 45", 1, 45, 2, 600, true},
        {"past two thresholds: one level only", 1, 95, 2, 600, true},
        {"start level 5 reaches 6 at 225", 5, 225, 6, 370, true},
        {"level 20 stays 20 and still levels up", 20, 900, 20, 45, true},
        {"level 19 to 20", 19, 855, 20, 45, true},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Only levels up to 10 are passed as a start level; 19 and 20 start from 1 and are written
        // in below, together with the interval that belongs to them.
        restart(MODE_CLASSIC, 6, c.level <= 10 ? c.level : 1);
        p1->level = c.level;
        p1->drop_interval = level_chart[c.level - 1];
        p1->blocks_cleared = c.cleared;
        core_update_level(p1, field);
        EXPECT_EQ(p1->level, c.expected_level);
        EXPECT_EQ(p1->drop_interval, c.interval);
        EXPECT_EQ(has_message(p1, "  Level Up  "), c.level_up);
        EXPECT_EQ(times_heard(field->level_up_sound), c.level_up ? 1 : 0);
    }
}

TEST_F(CoreStep, ComboThatCrossesALevelScoresAtTheNewLevel)
{
    // Two short of the threshold: the run of three makes 46, which passes 45 during the combo
    // itself.
    p1->blocks_cleared = 43;
    plant(p1, {"111..."});
    core_find_runs(p1, field);
    finish_combo(p1);
    EXPECT_EQ(p1->level, 2);
    // Whole-number arithmetic: 2250 / 100 gives 22, the half is dropped.
    EXPECT_EQ(p1->score, 750u * 3 / 100);
    EXPECT_EQ(core_timer_period(core_drop_stack0), 600);
}

TEST_F(CoreStep, ClocksCountAndStop)
{
    struct CASE {
        const char *name;
        void (*tick)();
        int minutes, seconds;
        int expected_minutes, expected_seconds;
    };
    const CASE cases[] = {
        {"up a second", clock_normal, 0, 0, 0, 1},
        {"up into a new minute", clock_normal, 0, 59, 1, 0},
        {"up into the last minute", clock_normal, 98, 59, 99, 0},
        {"up stops at 99:59", clock_normal, 99, 59, 99, 59},
        {"down a second", clock_count_down, 1, 30, 1, 29},
        {"down into the previous minute", clock_count_down, 1, 0, 0, 59},
        {"down stops at 0:00", clock_count_down, 0, 0, 0, 0},
        {"down reaches 0:00", clock_count_down, 0, 1, 0, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        reset_clock(c.minutes, c.seconds);
        c.tick();
        EXPECT_EQ(gm_clock[0], c.expected_minutes);
        EXPECT_EQ(gm_clock[1], c.expected_seconds);
        // Neither part is negative, so the sum is zero only at 0:00, the one time at which nothing
        // is left.
        EXPECT_EQ(time_left() != 0, c.expected_minutes + c.expected_seconds != 0);
    }
    // Each clock ticks once a second while installed, and only the one asked for.
    struct CLOCK {
        const char *name;
        void (*install)();
        void (*remove)();
        void (*tick)();
        void (*other)();
    };
    for (const CLOCK &k :
         {CLOCK{"up", install_normal_clock, remove_normal_clock, clock_normal, clock_count_down},
          CLOCK{"down", install_count_down_clock, remove_count_down_clock, clock_count_down,
                clock_normal}}) {
        SCOPED_TRACE(k.name);
        k.install();
        EXPECT_EQ(core_timer_period(k.tick), 1000);
        // A period of 0 means the timer is not installed, so this catches an install that starts
        // the wrong clock.
        EXPECT_EQ(core_timer_period(k.other), 0);
        k.remove();
        EXPECT_EQ(core_timer_period(k.tick), 0);
    }
}

TEST_F(CoreStep, GameStepMovesHidesAndCopiesForDrawing)
{
    plant(p1, {"11...."});
    // The last gem, 1, is the lowest of the stack and comes to rest in column 2 beside the planted
    // 1s of columns 0 and 1. The 3 and 2 above it match nothing, so exactly one run is found.
    set_stack(p1, 2, field->well_h, 3, 2, 1);
    drop_amount[0] = 1;
    core_game_step_normal(p1, field);
    // The stack landed, made a run of 1s and the next stack waits hidden.
    EXPECT_EQ(p1->runs_found, 1);
    EXPECT_EQ(p1->stack.active, 0);
    EXPECT_EQ(p1->shown_stack.active, 0);
    EXPECT_EQ(p1->shown_stack.y, 0);
    EXPECT_EQ(p1->wild_frame, 1);
    // Copied into vectors so that the three values are compared; two plain arrays would be
    // compared by address.
    EXPECT_EQ(std::vector<int>(p1->shown_next_stack.gem, p1->shown_next_stack.gem + 3),
              std::vector<int>(p1->next_stack.gem, p1->next_stack.gem + 3));

    // While runs are marked, gravity is not applied.
    drop_amount[0] = 3;
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->stack.y, 0);

    // With the run cleared, the next step closes the combo, resets its counts and brings the
    // waiting stack into view.
    finish_combo(p1);
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->combo, 0);
    EXPECT_EQ(p1->combo_blocks, 0);
    EXPECT_EQ(p1->shown_stack.active, 1);
}

TEST_F(CoreStep, TopOutWaitsForTheCombo)
{
    // A run lying wholly in the hidden rows is cleared before the top-out test sees it.
    plant(p1, {"1....."});
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            cell(p1, c, r) = r == 2 ? 4 : 0;
    // Filler that must form no run of its own. Columns 0 and 1 alternate 1 and 2, which alone
    // would leave equal diagonals; the 2 added in column 2 breaks them. From row 3 down, the
    // diagonal reads 2, 2, 4.
    for (int c = 0; c < 3; c++)
        for (int r = 3; r < floor_row(); r++)
            cell(p1, c, r) = static_cast<uint8_t>(1 + (r + c) % 2 + (c == 2 ? 2 : 0));
    core_find_runs(p1, field);
    // Proves that the filler added no run; with a second one the rest of the test would show
    // nothing about the hidden row.
    ASSERT_EQ(p1->runs_found, 1);
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->state, STATE_PLAYING);
    finish_combo(p1);
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->state, STATE_PLAYING);
    EXPECT_EQ(cell(p1, 0, 2), 0);
}

TEST_F(CoreStep, TopOutEndsThePlayerAndInLastOutBothWells)
{
    struct CASE {
        const char *name;
        int mode;
        bool other_erased;
    };
    const CASE cases[] = {
        {"top score: the other plays on", MODE_NORMAL_TOP_SCORE, false},
        {"last out: both wells fly apart", MODE_NORMAL_LAST_OUT, true},
        {"battle last out", MODE_BATTLE_LAST_OUT, true},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.mode);
        // Row 2 is hidden, so a block resting there tops the player out. The column below
        // alternates 2 and 1 down to the floor, which holds the block up without making a run that
        // would delay the top-out.
        cell(p1, 0, 2) = 5;
        for (int r = 3; r <= floor_row(); r++)
            cell(p1, 0, r) = static_cast<uint8_t>(1 + r % 2);
        plant(p2, {"12...."});
        core_game_step_normal(p1, field);
        EXPECT_EQ(p1->state, STATE_OUT);
        EXPECT_EQ(block_count(p1), 0);
        EXPECT_EQ(p1->stack.active, 0);
        EXPECT_TRUE(has_message(p1, "            You topped out!"));
        EXPECT_EQ(block_count(p2), c.other_erased ? 0 : 2);
        // Even with its well erased the other player keeps its state; whether the game is over is
        // decided separately by core_game_ended.
        EXPECT_EQ(p2->state, STATE_PLAYING);
    }
}

TEST_F(CoreStep, EraseBoardSendsEveryBlockFlying)
{
    plant(p1, {"1.....", "23.6.7"});
    cell(p1, 5, 1) = 2; // even the hidden rows
    set_stack(p1, 4, 4, 1, 2, 3);
    mark(p1, 0, floor_row()) = 1; // a pass that was flashing
    p1->runs_found = 1;
    erase_board(p1);
    EXPECT_EQ(block_count(p1), 0);
    EXPECT_EQ(marked_count(p1), 0);
    EXPECT_EQ(p1->stack.active, 0);
    EXPECT_EQ(p1->shown_stack.active, 0);
    EXPECT_EQ(times_heard(field->clear_sound), 1);
    // Five planted blocks, one in the hidden rows and the three gems of the falling stack make 9.
    EXPECT_EQ(gm_removed_blocks.count, 5 + 1 + 3) << "every block listed for its flight";
}

TEST_F(CoreStep, FrenzyEndsWhenTimeIsUp)
{
    restart(MODE_FRENZY);
    reset_clock(0, 1);
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->state, STATE_PLAYING);
    // Ticked by hand from 0:01 to 0:00; the step that follows finds no time left and ends the
    // player.
    clock_count_down();
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->state, STATE_OUT);
    EXPECT_EQ(p1->shown_stack.active, 0);
    EXPECT_TRUE(has_message(p1, "            Time's Up!"));
    EXPECT_EQ(gm_clock[0] + gm_clock[1], 0);
}

TEST_F(CoreStep, FrenzyTopOutAtZeroAlsoCountsAsTimeUp)
{
    restart(MODE_FRENZY);
    reset_clock(0, 0);
    cell(p1, 0, 2) = 5;
    for (int r = 3; r <= floor_row(); r++)
        cell(p1, 0, r) = static_cast<uint8_t>(1 + r % 2);
    core_game_step_normal(p1, field);
    EXPECT_EQ(p1->state, STATE_OUT);
    // Both endings run in the same step, the top-out first, and each plays the clear sound, hence
    // two below.
    EXPECT_EQ(messages(p1),
              (std::vector<std::string>{"            You topped out!", "            Time's Up!"}));
    EXPECT_EQ(times_heard(field->clear_sound), 2);
}

TEST_F(CoreStep, DestroyerWinErasesTheWells)
{
    struct CASE {
        const char *name;
        int mode;
        int8_t other_state;
        bool other_erased;
    };
    // The other well is erased only in a two-player mode and only while its player is still
    // playing. Otherwise its two planted blocks must remain.
    const CASE cases[] = {
        {"one player", MODE_DESTROYER, STATE_PLAYING, false},
        {"normal: both wells", MODE_NORMAL_DESTROYER, STATE_PLAYING, true},
        {"battle: both wells", MODE_BATTLE_DESTROYER, STATE_PLAYING, true},
        {"the other topped out before", MODE_NORMAL_DESTROYER, STATE_OUT, false},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.mode);
        plant(p1, {"12...."});
        plant(p2, {"34...."});
        p2->state = c.other_state;
        p1->blocks_left = 1;
        core_handle_win(p1);
        EXPECT_EQ(p1->state, STATE_PLAYING);
        p1->blocks_left = 0;
        core_handle_win(p1);
        EXPECT_EQ(p1->state, STATE_WON);
        EXPECT_EQ(block_count(p1), 0);
        EXPECT_EQ(block_count(p2), c.other_erased ? 0 : 2);
    }
    // Outside the Destroyer modes, no blocks left is not a win.
    restart(MODE_CLASSIC);
    p1->blocks_left = 0;
    core_handle_win(p1);
    EXPECT_EQ(p1->state, STATE_PLAYING);
}

TEST(CoreGameEnded, EveryModeByThePlayersStates)
{
    constexpr int8_t P = STATE_PLAYING, O = STATE_OUT, W = STATE_WON;
    struct CASE {
        int mode;
        int8_t s1, s2;
        bool ended;
    };
    // One-player modes look at the first state alone. Top score ends when both are out, last out
    // as soon as either is. Two-player Destroyer ends when either has won or both are out, so one
    // player topping out leaves the other playing.
    const CASE cases[] = {
        {MODE_CLASSIC, P, O, false},
        {MODE_CLASSIC, O, P, true},
        {MODE_DESTROYER, W, P, true},
        {MODE_DESTROYER, O, P, true},
        {MODE_DESTROYER, P, W, false},
        {MODE_FRENZY, O, P, true},
        {MODE_FRENZY, P, P, false},
        // Only Destroyer games are won; a state no other mode reaches does not end them.
        {MODE_FRENZY, W, P, false},
        {MODE_CLASSIC, W, P, false},
        {MODE_NORMAL_LAST_OUT, W, P, false},
        {MODE_NORMAL_TOP_SCORE, O, P, false},
        {MODE_NORMAL_TOP_SCORE, O, O, true},
        {MODE_BATTLE_TOP_SCORE, P, O, false},
        {MODE_BATTLE_TOP_SCORE, O, O, true},
        {MODE_NORMAL_LAST_OUT, P, O, true},
        {MODE_NORMAL_LAST_OUT, P, P, false},
        {MODE_BATTLE_LAST_OUT, O, P, true},
        {MODE_BATTLE_LAST_OUT, P, P, false},
        {MODE_NORMAL_DESTROYER, O, P, false},
        {MODE_NORMAL_DESTROYER, O, O, true},
        {MODE_NORMAL_DESTROYER, P, W, true},
        {MODE_BATTLE_DESTROYER, W, O, true},
        {MODE_BATTLE_DESTROYER, P, O, false},
    };
    // Static storage starts zeroed, so the states set below are all that differs between cases.
    static GM_GAME a, b;
    for (const CASE &c : cases) {
        // The states are cast to int because an int8_t would be printed as a character.
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " states " << int(c.s1) << ", " << int(c.s2));
        a.state = c.s1;
        b.state = c.s2;
        EXPECT_EQ(core_game_ended(c.mode, &a, &b), c.ended);
    }
}

} // namespace
} // namespace rules_test

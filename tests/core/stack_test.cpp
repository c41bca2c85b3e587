// stack_test.cpp -- drawing stacks from the bag, sideways moves, cycling, gravity ticks,
// the manual drop and landing.
#include "core/player.h"
#include "core/random.h"
#include "rules_fixture.h"

#include <array>

namespace rules_test {
namespace {

// Checks a stack's life from the draw to the landing, on wells where the resting place of each gem
// can be worked out by hand. Gravity reaches it in two ways: a test calls core_drop_stack for one
// row of fall, or sets drop_amount and the input flags and lets core_movement act on them. The
// bag, the options, the generator and the tick counts are globals, so tables of cases reset
// whatever they touch before each case. RulesFixture begins each test with a new classic game and
// an empty list of heard sounds.
class CoreStack : public RulesFixture {};

// Removal closes the gap by shifting later colours down and shrinking chart_size, without wiping
// the last place. Taking 3 from 1 2 3 4 5 leaves 1 2 4 5 in use and an old 5 behind them. Taking 5
// next changes only the size, from 4 to 3. The test pins the leftover too, so all five positions
// are compared.
TEST_F(CoreStack, BagGivesUpOneColourAtATime)
{
    struct CASE {
        const char *name;
        std::vector<int> removed;
        std::array<int8_t, 5> chart;
        int size;
    };
    const CASE cases[] = {
        {"middle colour", {3}, {1, 2, 4, 5, 5}, 4},
        {"a colour no longer in the bag moves nothing", {3, 3}, {1, 2, 4, 5, 5}, 4},
        {"the copy left at the end is found first", {3, 5}, {1, 2, 4, 5, 5}, 3},
        {"first colour", {1}, {2, 3, 4, 5, 5}, 4},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        core_reset_chart();
        for (int type : c.removed)
            core_remove_from_chart(type);
        EXPECT_EQ(chart_size, c.size);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(type_chart[i], c.chart[i]) << "position " << i;
    }
}

enum KIND { ORDINARY, THREE_OF_A_KIND, BOMB };

KIND kind_of(const GM_STACK &s)
{
    // The bomb has to be asked about first: three bomb cells are also equal to each other and
    // would otherwise count as three of a kind.
    if (s.gem[0] == CELL_BOMB)
        return BOMB;
    return s.gem[0] == s.gem[1] && s.gem[1] == s.gem[2] ? THREE_OF_A_KIND : ORDINARY;
}

// With 60000 stacks, one in 60 is 1000 and one in 61 is about 984, so the bounds leave roughly a
// tenth on either side. The seed is fixed, which makes the counts repeat from run to run; a change
// in the order or number of draws can still shift them within the bounds.
TEST_F(CoreStack, SeededGeneratorGivesTheKindsOfStackAtTheirRates)
{
    constexpr int stacks = 60000;
    struct CASE {
        const char *name;
        int wild, bomb;
        int min_three, max_three; // about one in 60
        int min_bomb, max_bomb;   // about one in 61 when bombs are on
        bool wild_seen;
    };
    const CASE cases[] = {
        {"wild cards and bombs off", 0, 0, 900, 1100, 0, 0, false},
        {"wild cards on", 1, 0, 900, 1100, 0, 0, true},
        {"bombs on", 0, 1, 900, 1100, 880, 1090, false},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gm_options.wild_card = c.wild;
        gm_options.bomb = c.bomb;
        // Each case replays the same sequence, so its counts do not depend on the cases before it.
        zel_seed(2024);
        int three = 0, bombs = 0, wild = 0, bad = 0;
        for (int i = 0; i < stacks; i++) {
            core_generate_stack(p1, field);
            const KIND k = kind_of(p1->next_stack);
            three += k == THREE_OF_A_KIND;
            bombs += k == BOMB;
            for (uint8_t gem : p1->next_stack.gem) {
                wild += gem == CELL_WILD;
                bad += !(gem >= 1 && gem <= 5) && gem != CELL_WILD && gem != CELL_BOMB;
            }
            p1->messages.count = 0; // bomb announcements would fill the queue
        }
        EXPECT_GE(three, c.min_three);
        EXPECT_LE(three, c.max_three);
        EXPECT_GE(bombs, c.min_bomb);
        EXPECT_LE(bombs, c.max_bomb);
        EXPECT_EQ(wild > 0, c.wild_seen);
        EXPECT_EQ(bad, 0);
    }
}

// How many numbers one generation takes from the generator seeded with seed.
int draws_made(GM_GAME *g, GM_FIELD *field, unsigned seed, GM_STACK *made)
{
    // The count is found by replay: the number that follows the generation is noted, the seed is
    // set again, and the index at which that number turns up is how many came before it. If a
    // generation took 2 draws, the noted number is the third, at index 2.
    zel_seed(seed);
    core_generate_stack(g, field);
    *made = g->next_stack;
    const long after = zel_random();
    zel_seed(seed);
    // The first match wins, so the method relies on the noted number not occurring earlier in the
    // sequence. A generation of 64 draws or more gives -1, which fails every count expected below.
    for (int i = 0; i < 64; i++)
        if (zel_random() == after)
            return i;
    return -1;
}

TEST_F(CoreStack, WildCardOptionChangesNoOtherDraw)
{
    int ordinary = 0;
    for (unsigned seed = 1; seed <= 400; seed++) {
        SCOPED_TRACE(seed);
        GM_STACK with_wild, without_wild;
        gm_options.wild_card = 1;
        const int on = draws_made(p1, field, seed, &with_wild);
        gm_options.wild_card = 0;
        const int off = draws_made(p1, field, seed, &without_wild);
        // The kind is read from the stack made without wild cards, because wild cards replace gems
        // and could disguise it. The fixture leaves bombs off, so whatever is not ordinary here is
        // three of a kind.
        if (kind_of(without_wild) == ORDINARY) {
            // Every gem of an ordinary stack takes its wild-card draw either way; only a
            // gem that became a wild card skips the two draws of a colour.
            int wilds = 0;
            for (uint8_t gem : with_wild.gem)
                wilds += gem == CELL_WILD;
            // Three draws for each gem, one for the wild card and two for the colour, make 9, and
            // two more belong to the stack as a whole. With one wild card the total is 9, with two
            // it is 7.
            EXPECT_EQ(off, 11);
            EXPECT_EQ(on, 11 - 2 * wilds);
            ordinary++;
        } else {
            // Three of a kind asks about a wild card only when they are on.
            EXPECT_EQ(off, 2);
            EXPECT_EQ(on, 3);
        }
        for (uint8_t gem : without_wild.gem)
            EXPECT_NE(gem, CELL_WILD);
    }
    // Guards against the loop passing without testing much: at one in 60, about 393 of the 400
    // seeds should give an ordinary stack.
    EXPECT_GT(ordinary, 350);
}

// The second play begins with whatever the first 200 stacks left in the bag and in the player's
// record, so equal lists also show that none of this leaks into the draw.
TEST_F(CoreStack, SameSeedGivesTheSameStacks)
{
    auto play = [&] {
        zel_seed(77);
        std::vector<std::array<uint8_t, 3>> out;
        for (int i = 0; i < 200; i++) {
            core_generate_stack(p1, field);
            out.push_back({p1->next_stack.gem[0], p1->next_stack.gem[1], p1->next_stack.gem[2]});
        }
        return out;
    };
    EXPECT_EQ(play(), play());
}

TEST_F(CoreStack, NewStackEntersInTheMiddleColumn)
{
    // Half the width rounded down is 3 for both 6 and 7, so an even well takes the column just
    // right of its centre line.
    for (int width : {6, 7}) {
        SCOPED_TRACE(width);
        restart(MODE_CLASSIC, width);
        EXPECT_EQ(p1->stack.x, 3);
        EXPECT_EQ(p1->stack.y, 0);
        EXPECT_EQ(p1->next_stack.x, 3);
        EXPECT_EQ(p1->stack.active, 1);
    }
}

TEST_F(CoreStack, CyclingMovesEveryGemOnePlace)
{
    // Rotating up sends the top gem to the bottom, 1 2 3 to 2 3 1. Of the two turns down that
    // follow, the first restores 1 2 3 and the second brings the bottom gem to the top, 3 1 2.
    set_stack(p1, 3, 5, 1, 2, 3);
    core_rotate_up(p1);
    EXPECT_EQ(std::vector<int>(p1->stack.gem, p1->stack.gem + 3), (std::vector<int>{2, 3, 1}));
    core_rotate_down(p1);
    core_rotate_down(p1);
    EXPECT_EQ(std::vector<int>(p1->stack.gem, p1->stack.gem + 3), (std::vector<int>{3, 1, 2}));

    struct CASE {
        const char *name;
        int up;
        std::vector<int> gems;
    };
    const CASE cases[] = {
        {"rotate up", 1, {2, 3, 1}},
        {"rotate down", 0, {3, 1, 2}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        heard().clear();
        set_stack(p1, 3, 5, 1, 2, 3);
        // Both flags are written in every case, so the input of the case before cannot turn the
        // stack back.
        p1->input_rotate_up = c.up;
        p1->input_rotate_down = !c.up;
        core_movement(p1, field);
        EXPECT_EQ(std::vector<int>(p1->stack.gem, p1->stack.gem + 3), c.gems);
        EXPECT_EQ(times_heard(field->rotate_up_sound), c.up);
        EXPECT_EQ(times_heard(field->rotate_down_sound), !c.up);
    }
}

TEST_F(CoreStack, SidewaysMovesStopAtWallsAndBlocks)
{
    // A wall and a block both stop the stack, but only the block is heard. All three rows beside
    // the stack must be free, while the row under its bottom gem does not matter.
    struct CASE {
        const char *name;
        std::vector<std::string> rows;
        int x;
        bool left; // else right
        int expected_x;
        int move_sounds, blocked_sounds;
    };
    // The stack's bottom gem is on the row just above the floor row.
    const CASE cases[] = {
        {"left into a free column", {}, 3, true, 2, 1, 0},
        {"right into a free column", {}, 3, false, 4, 1, 0},
        {"left wall: nothing, no sound", {}, 0, true, 0, 0, 0},
        {"right wall: nothing, no sound", {}, 5, false, 5, 0, 0},
        {"block beside the bottom gem", {"..1...", "..2..."}, 3, true, 3, 0, 1},
        {"blocks beside the middle gem", {"....1.", "....2.", "....3."}, 3, false, 3, 0, 1},
        {"a block below the neighbour's way is no obstacle", {"..2..."}, 3, true, 2, 1, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        heard().clear();
        plant(p1, c.rows.empty() ? std::vector<std::string>{"......"} : c.rows);
        set_stack(p1, c.x, floor_row() - 3, 1, 2, 3);
        p1->input_left = c.left;
        p1->input_right = !c.left;
        core_movement(p1, field);
        EXPECT_EQ(p1->stack.x, c.expected_x);
        EXPECT_EQ(times_heard(field->move_sound), c.move_sounds);
        EXPECT_EQ(times_heard(field->blocked_sound), c.blocked_sounds);
    }
}

TEST_F(CoreStack, StackFallsThenLandsAndTheNextOneEnters)
{
    plant(p1, {"4....."});
    // The gem 4 lies on the floor row and the stack's bottom gem starts two rows above it. The
    // first drop uses up the single free row, and the second finds the way blocked and lands.
    set_stack(p1, 0, floor_row() - 4, 1, 2, 3);
    // Copied before the landing, which moves next_stack into play.
    const GM_STACK next = p1->next_stack;
    core_drop_stack(p1, field);
    EXPECT_EQ(p1->stack.y, floor_row() - 3);
    EXPECT_EQ(times_heard(field->drop_sound), 1);

    // Ticks still pending at the landing must be dropped, so the count is set to something other
    // than 0 beforehand.
    drop_amount[0] = 5;
    core_drop_stack(p1, field);
    EXPECT_EQ(times_heard(field->land_sound), 1);
    EXPECT_EQ(picture(p1, 4), (std::vector<std::string>{"1.....", "2.....", "3.....", "4....."}));
    EXPECT_EQ(p1->input_drop_lock, 1);
    EXPECT_EQ(drop_amount[0], 0);
    EXPECT_EQ(p1->stack.x, 3);
    EXPECT_EQ(p1->stack.y, 0);
    EXPECT_EQ(std::vector<int>(p1->stack.gem, p1->stack.gem + 3),
              std::vector<int>(next.gem, next.gem + 3));
}

TEST_F(CoreStack, StackLandsOnTheFloor)
{
    // With y at 13 the gems fill rows 13, 14 and 15, and 15 is the floor row, so the very first
    // drop lands the stack.
    set_stack(p1, 2, field->well_h, 1, 2, 3);
    core_drop_stack(p1, field);
    EXPECT_EQ(picture(p1, 3), (std::vector<std::string>{"..1...", "..2...", "..3..."}));
}

TEST_F(CoreStack, SecondPendingTickMovesTheNewStack)
{
    plant(p1, {"4....."});
    set_stack(p1, 0, floor_row() - 3, 1, 2, 3);
    // A landing sets drop_amount back to 0, yet the second of these two ticks still has to count
    // within the same core_movement call: it takes the new stack from row 0 to row 1.
    drop_amount[0] = 2;
    core_movement(p1, field);
    EXPECT_EQ(cell(p1, 0, floor_row() - 1), 3); // the first tick landed the stack
    EXPECT_EQ(p1->stack.x, 3);
    EXPECT_EQ(p1->stack.y, 1);
}

TEST_F(CoreStack, StackNeverFallsIntoAFilledCell)
{
    // A stack that became active again before it was shown falls without waiting to be
    // seen, but still not into a block: one lying under row 2 stops it at row 0.
    cell(p1, 3, 3) = 5;
    // Alternating 1 and 2 keeps the column free of runs, and the 5 on top differs from every gem
    // in the stack, so an overwritten cell would show.
    for (int r = 4; r <= floor_row(); r++)
        cell(p1, 3, r) = static_cast<uint8_t>(1 + r % 2);
    set_stack(p1, 3, 0, 1, 2, 3);
    // Has to follow set_stack, which copies the active stack into shown_stack.
    p1->shown_stack.active = 0;
    core_drop_stack(p1, field);
    EXPECT_EQ(cell(p1, 3, 3), 5);
    EXPECT_EQ(cell(p1, 3, 2), 3);
    EXPECT_EQ(times_heard(field->land_sound), 1);
}

TEST_F(CoreStack, ManualDropRestartsTheDropTimer)
{
    // The period of 999 differs from the drop_interval set below, so reading 600 afterwards proves
    // that the manual drop set the timer again.
    core_install_int(core_drop_stack0, 999);
    set_stack(p1, 1, 0, 1, 2, 3);
    p1->drop_interval = 600;
    p1->input_drop = 1;
    core_movement(p1, field);
    EXPECT_EQ(p1->stack.y, 1);
    EXPECT_EQ(core_timer_period(core_drop_stack0), 600);

    // Held on, the drop input takes the stack down one row a step until it lands.
    int steps = 1;
    // The lock is set by the landing and serves here as its sign. The limit of 40 ends the loop if
    // the stack never lands.
    while (p1->input_drop_lock == 0 && steps < 40) {
        core_movement(p1, field);
        steps++;
    }
    // Thirteen steps take y from 0 to 13, where the bottom gem is on the floor row, and the
    // fourteenth lands it.
    EXPECT_EQ(steps, field->well_h + 1);
    EXPECT_EQ(cell(p1, 1, floor_row()), 3);
}

TEST_F(CoreStack, DropTimersCountOnlyWhileTheirPlayerPlays)
{
    struct CASE {
        const char *name;
        int8_t state;
        uint8_t runs;
        int ticks;
    };
    const CASE cases[] = {
        {"playing", STATE_PLAYING, 0, 1},
        {"clearing runs", STATE_PLAYING, 1, 0},
        {"out", STATE_OUT, 0, 0},
        {"won", STATE_WON, 0, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        drop_amount[0] = 0;
        drop_amount[1] = 0;
        p2->state = c.state;
        p2->runs_found = c.runs;
        // Called directly in place of the timer. A tick counts only when the state is playing and
        // no runs are being cleared, and it goes to this player's count alone.
        core_drop_stack1();
        EXPECT_EQ(drop_amount[1], c.ticks);
        EXPECT_EQ(drop_amount[0], 0);
    }
    EXPECT_EQ(core_drop_timer(0), &core_drop_stack0);
    EXPECT_EQ(core_drop_timer(1), &core_drop_stack1);
}

TEST_F(CoreStack, SoundsPlayAtThePlayersPan)
{
    gm_options.stereo_mode = 2;
    set_stack(p2, 3, 2, 1, 2, 3);
    p2->input_left = 1;
    core_movement(p2, field);
    ASSERT_EQ(heard().size(), 1u);
    // The pans come in pairs, one pair for each stereo mode with player 1 first, so player 2 in
    // mode 2 uses index 5, which holds 122.
    EXPECT_EQ(heard()[0].pan, TEST_PANS[1 + 2 * 2]);
    EXPECT_EQ(heard()[0].frequency, -1);
}

TEST_F(CoreStack, RecordStartsReady)
{
    restart(MODE_BATTLE_LAST_OUT, 6, 4);
    EXPECT_EQ(p2->player, 1);
    EXPECT_EQ(p2->mode, MODE_BATTLE_LAST_OUT);
    EXPECT_EQ(p2->level, 4);
    EXPECT_EQ(p2->drop_interval, 480);
    EXPECT_EQ(block_count(p2), 0);
    EXPECT_EQ(p2->messages.count, 0);
    destroy_game(p2);
    // The null pointer marks the record as released. The fixture's TearDown releases it yet again,
    // so every test that destroys a game itself depends on this.
    EXPECT_EQ(p2->board, nullptr);
    destroy_game(p2); // a second release is harmless
}

// Twenty levels exist; a start level outside them is a damaged setting and starts at 1.
TEST_F(CoreStack, StartLevelOutsideTheTwentyStartsAtLevelOne)
{
    struct CASE {
        const char *name;
        int asked, level;
    };
    const CASE cases[] = {
        {"level 1", 1, 1},
        {"level 20, the fastest", 20, 20},
        {"level 0", 0, 1},
        {"level 21", 21, 1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_CLASSIC, 6, c.asked);
        EXPECT_EQ(p1->level, c.level);
        // The chart counts from 0: level 20 reads entry 19, and a refused level reads entry 0.
        EXPECT_EQ(p1->drop_interval, level_chart[c.level - 1]);
    }
}

TEST_F(CoreStack, RecordOfAFinishedGameStartsAfresh)
{
    destroy_game(p1);
    // Each field gets a value that a new game does not start with, so one that initialize_game
    // fails to reset is caught below.
    p1->score = 1234;
    p1->state = STATE_OUT;
    p1->flash_frame = 7;
    p1->combo = 3;
    p1->combo_blocks = 9;
    p1->blocks_cleared = 88;
    p1->blocks_left = 17;
    p1->runs_found = 1;
    p1->wild_frame = 13;
    p1->stack.active = 0;
    queue_message(&p1->messages, 1, "  Level Up  ");
    p1->messages.timer = 5;
    drop_amount[0] = 4;
    ASSERT_EQ(initialize_game(p1, field, 0, MODE_FRENZY, 7), 1);
    EXPECT_EQ(p1->score, 0u);
    EXPECT_EQ(p1->state, STATE_PLAYING);
    EXPECT_EQ(p1->flash_frame, 0);
    EXPECT_EQ(p1->combo, 0);
    EXPECT_EQ(p1->combo_blocks, 0);
    EXPECT_EQ(p1->blocks_cleared, 0);
    // Because the old value survives, RulesFixture::start sets blocks_left to 0 itself after
    // initialising both players.
    EXPECT_EQ(p1->blocks_left, 17); // the Destroyer starts set it themselves
    EXPECT_EQ(p1->runs_found, 0);
    EXPECT_EQ(p1->wild_frame, 0);
    EXPECT_EQ(p1->stack.active, 1);
    EXPECT_EQ(p1->messages.count, 0);
    EXPECT_EQ(p1->messages.timer, 0);
    EXPECT_EQ(drop_amount[0], 0);
    EXPECT_EQ(p1->level, 7);
    EXPECT_EQ(p1->drop_interval, 320);
    EXPECT_EQ(marked_count(p1), 0);
}

} // namespace
} // namespace rules_test

// runs_test.cpp -- the run search with wild cards and solid blocks, the bomb, removal, and
// clearing passes with their combo score under the normal rules.
#include "core/clearing.h"
#include "core/random.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

class CoreRuns : public RulesFixture {};

struct LINE_CASE {
    const char *name;
    const char *cells; // read in the direction of the search, from its start cell
    int start;         // index of the start cell in cells
    int length;        // what the find function returns
};

// Lines laid along the bottom row and measured to the right.
const LINE_CASE line_cases[] = {
    {"plain three", "111...", 0, 3},
    {"wild joins the colour after it", "1722..", 1, 3},
    {"wild does not join the colour before it", "1722..", 0, 2},
    {"three wilds before a solid", "7776..", 0, 3},
    {"two gems before a solid", "116...", 0, 2},
    {"wild inside a run", "17111.", 0, 5},
    {"wilds run on to the wall", "...777", 3, 3},
    {"empty anchor keeps leading wilds", "77.111", 0, 2},
    {"solid anchor", "6666..", 0, 0},
};

TEST_F(CoreRuns, MeasuresLinesWithWildCardsAndSolidBlocks)
{
    for (const LINE_CASE &c : line_cases) {
        SCOPED_TRACE(c.name);
        plant(p1, {c.cells});
        EXPECT_EQ(core_find_runs_right(p1, field, c.start, floor_row()), c.length);
        EXPECT_EQ(marked_count(p1), c.length >= 3 ? c.length : 0);
        EXPECT_EQ(p1->runs_found, c.length >= 3 ? 1 : 0);
    }
}

TEST_F(CoreRuns, SearchFindsRunsInEveryDirectionAndInTheHiddenRows)
{
    struct CASE {
        const char *name;
        std::vector<std::string> rows;
        int marked;
    };
    const CASE cases[] = {
        {"row", {"222..."}, 3},
        {"column", {"3.....", "3.....", "3....."}, 3},
        {"up and right", {"..4...", ".41...", "412..."}, 3},
        {"down and right", {"5.....", "15....", "125..."}, 3},
        {"1, 1, 6 is no run", {"116..."}, 0},
        {"7, 7, 7, 6 is a run", {"7776.."}, 3},
        {"cross of two runs shares a cell", {".1....", ".1....", "111..."}, 5},
        {"no run", {"121212", "212121"}, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        plant(p1, c.rows);
        core_find_runs(p1, field);
        EXPECT_EQ(marked_count(p1), c.marked);
        EXPECT_EQ(p1->runs_found, c.marked > 0 ? 1 : 0);
    }

    clear_board(p1);
    for (int c = 0; c < 3; c++)
        cell(p1, c + 2, 0) = 4; // a row lying wholly in the top hidden row
    core_find_runs(p1, field);
    EXPECT_EQ(mark(p1, 2, 0) + mark(p1, 3, 0) + mark(p1, 4, 0), 3);
}

// Marking takes the length it is given: it looks at no cell, and stops only at the walls.
TEST_F(CoreRuns, MarkFunctionsMarkTheirLengthInTheirDirection)
{
    using MARK = void (*)(GM_GAME *, GM_FIELD *, int, int, int);
    struct CASE {
        const char *name;
        MARK mark_run;
        int column, from_floor, length;  // start cell: column, rows above the floor row
        std::vector<std::string> marked; // the bottom three rows, 'x' marked
    };
    const CASE cases[] = {
        {"right", core_mark_runs_right, 1, 0, 3, {"......", "......", ".xxx.."}},
        {"down", core_mark_runs_down, 1, 2, 3, {".x....", ".x....", ".x...."}},
        {"up and right", core_mark_runs_up_right, 1, 0, 3, {"...x..", "..x...", ".x...."}},
        {"down and right", core_mark_runs_down_right, 1, 2, 3, {".x....", "..x...", "...x.."}},
        {"right, cut at the wall", core_mark_runs_right, 4, 0, 3, {"......", "......", "....xx"}},
        {"down, cut at the floor", core_mark_runs_down, 0, 1, 4, {"......", "x.....", "x....."}},
        {"right over gems of two colours",
         core_mark_runs_right,
         0,
         0,
         6,
         {"......", "......", "xxxxxx"}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        plant(p1, {"121212"});
        c.mark_run(p1, field, c.column, floor_row() - c.from_floor, c.length);
        std::vector<std::string> marked;
        for (int r = floor_row() - 2; r <= floor_row(); r++) {
            std::string line;
            for (int col = 0; col < field->well_w; col++)
                line += mark(p1, col, r) ? 'x' : '.';
            marked.push_back(line);
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(p1->runs_found, 1);
        EXPECT_EQ(picture(p1, 1), std::vector<std::string>{"121212"}) << "marking removes nothing";
    }
}

TEST_F(CoreRuns, SearchKeepsMarksUntilTheCellsAreRemoved)
{
    plant(p1, {"111..."});
    core_find_runs(p1, field);
    cell(p1, 0, floor_row()) = 2; // the run is broken after it was marked
    core_find_runs(p1, field);
    EXPECT_EQ(p1->runs_found, 0);
    EXPECT_EQ(marked_count(p1), 3);
}

// The step searches every frame; a search of a well that has not changed since the last
// one is spared. Whatever changed in between (the board, the marks, the flag), the second
// search leaves what a search of a record of its own with the same well leaves.
TEST_F(CoreRuns, SearchingAgainFindsWhatAFreshSearchFinds)
{
    enum CHANGE { NOTHING, GEM_JOINS, RUN_BROKEN, MARKS_CLEARED, FLAG_CLEARED, WELL_EMPTIED };
    struct CASE {
        const char *name;
        CHANGE change;
        int marked;
        int found;
    };
    const CASE cases[] = {
        {"nothing changed", NOTHING, 3, 1},
        {"a gem joined the run", GEM_JOINS, 4, 1},
        {"the run was broken", RUN_BROKEN, 3, 0},
        {"the marks were cleared", MARKS_CLEARED, 3, 1},
        {"the flag was cleared", FLAG_CLEARED, 3, 1},
        {"the well was emptied", WELL_EMPTIED, 0, 0},
    };
    const size_t cells = static_cast<size_t>(field->well_w) * (field->well_h + HIDDEN_ROWS);
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        plant(p1, {"111..."});
        core_find_runs(p1, field);
        switch (c.change) {
        case NOTHING: break;
        case GEM_JOINS: cell(p1, 3, floor_row()) = 1; break;
        case RUN_BROKEN: cell(p1, 0, floor_row()) = 2; break;
        case MARKS_CLEARED: std::memset(p1->marks, 0, cells); break;
        case FLAG_CLEARED: p1->runs_found = 0; break;
        case WELL_EMPTIED: clear_board(p1); break;
        }
        std::vector<uint8_t> board(p1->board, p1->board + cells),
            marks(p1->marks, p1->marks + cells);
        GM_GAME fresh{};
        fresh.board = board.data();
        fresh.marks = marks.data();
        core_find_runs(&fresh, field);
        core_find_runs(p1, field);
        EXPECT_EQ(marked_count(p1), c.marked);
        EXPECT_EQ(p1->runs_found, c.found);
        EXPECT_EQ(p1->runs_found, fresh.runs_found);
        EXPECT_EQ(std::memcmp(p1->marks, marks.data(), cells), 0) << "the same cells marked";
    }
}

TEST_F(CoreRuns, BombLandingDependsOnWhatItHits)
{
    struct CASE {
        const char *name;
        std::vector<std::string> rows; // the bomb falls in column 3
        const char *message;
        int marked_after_search; // bomb marks plus what the search adds
        bool random_gems;        // the stack's cells became random gems
    };
    const CASE cases[] = {
        {"on a gem: every cell of that colour, no wild card",
         {"...2..", "2.1217"},
         "            Destruction!",
         3 + 3,
         false},
        {"on a wild card: the whole well",
         {"...7..", "126345"},
         "            Mass Destruction!",
         7 + 3,
         false},
        {"on a solid block: nothing",
         {"...6..", "666666"},
         "            Can't destroy those!",
         -1,
         true},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_CLASSIC);
        plant(p1, c.rows);
        const int top = floor_row() - static_cast<int>(c.rows.size()) - 2;
        set_stack(p1, 3, top, CELL_BOMB, CELL_BOMB, CELL_BOMB);
        core_drop_stack(p1, field);
        EXPECT_TRUE(has_message(p1, c.message));
        if (c.random_gems) {
            for (int i = 0; i < 3; i++) {
                EXPECT_GE(cell(p1, 3, top + i), 1);
                EXPECT_LE(cell(p1, 3, top + i), 5);
            }
        } else {
            EXPECT_EQ(marked_count(p1), c.marked_after_search);
            EXPECT_EQ(p1->runs_found, 1);
        }
    }
}

TEST_F(CoreRuns, BombOnTheFloorBecomesThreeRandomGems)
{
    set_stack(p1, 2, field->well_h, CELL_BOMB, CELL_BOMB, CELL_BOMB);
    core_drop_stack(p1, field);
    EXPECT_TRUE(has_message(p1, "            You really hit bottom."));
    for (int r = floor_row() - 2; r <= floor_row(); r++) {
        EXPECT_GE(cell(p1, 2, r), 1);
        EXPECT_LE(cell(p1, 2, r), 5);
    }
}

TEST_F(CoreRuns, BombOnAWildCardClearsTheHiddenRowsToo)
{
    plant(p1, {"...7..", "123451"});
    cell(p1, 0, 0) = 6; // a solid block in the top hidden row, over a gap the rules never leave
    set_stack(p1, 3, floor_row() - 4, CELL_BOMB, CELL_BOMB, CELL_BOMB);
    core_drop_stack(p1, field);
    finish_combo(p1);
    EXPECT_EQ(block_count(p1), 0);
}

TEST_F(CoreRuns, RemovingCellsLetsTheColumnFallAndListsEachForItsFlyingBlock)
{
    plant(p1, {"4.....", "7.....", "111...", "235..."});
    p1->wild_frame = 9; // a wild card is showing colour 3
    core_find_runs(p1, field);
    EXPECT_EQ(core_delete_runs(p1, field), 3);
    EXPECT_EQ(picture(p1, 4), (std::vector<std::string>{"......", "4.....", "7.....", "235..."}));
    EXPECT_EQ(marked_count(p1), 0);

    // Listed in the order removed, each with its cell, its colour and its chance.
    ASSERT_EQ(gm_removed_blocks.count, 3);
    for (int i = 0; i < 3; i++) {
        const GM_REMOVED_BLOCK &b = gm_removed_blocks.block[i];
        EXPECT_EQ(b.player, 0);
        EXPECT_EQ(b.column, i);
        EXPECT_EQ(b.row, floor_row() - 1);
        EXPECT_EQ(b.colour, 1);
        EXPECT_TRUE(b.extra == 0 || b.extra == 1);
        EXPECT_TRUE(b.lift >= 0 && b.lift <= 2);
    }

    // The wild card flies off in the colour it shows, out of player 2's well for player 2.
    gm_removed_blocks.count = 0;
    core_delete_block(p1, field, 0, floor_row() - 1, field->well_w);
    plant(p2, {"5....."});
    core_delete_block(p2, field, 0, floor_row(), field->well_w);
    ASSERT_EQ(gm_removed_blocks.count, 2);
    EXPECT_EQ(gm_removed_blocks.block[0].colour, 3);
    EXPECT_EQ(gm_removed_blocks.block[1].player, 1);
    EXPECT_EQ(gm_removed_blocks.block[1].colour, 5);
}

// The flight's chance is drawn at the removal, two draws per block, extra before lift: the
// game's sequence of chance is the same whether or not flying blocks are drawn.
TEST_F(CoreRuns, RemovalDrawsTheFlightsChanceAtOnce)
{
    plant(p1, {"111..."});
    core_find_runs(p1, field);
    zel_seed(7);
    core_delete_runs(p1, field);
    const long after_removal = zel_random();
    zel_seed(7);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gm_removed_blocks.block[i].extra, zel_random() % 2);
        EXPECT_EQ(gm_removed_blocks.block[i].lift, zel_random() % 3);
    }
    EXPECT_EQ(zel_random(), after_removal);
}

// More removals than the list keeps: the newest are kept, the count says how many there were.
TEST_F(CoreRuns, RemovedBlockListKeepsTheNewest)
{
    for (int i = 0; i < REMOVED_BLOCK_SLOTS + 5; i++) {
        plant(p1, {static_cast<char>('1' + i % 5) + std::string(".....")});
        core_delete_block(p1, field, 0, floor_row(), field->well_w);
    }
    EXPECT_EQ(gm_removed_blocks.count, REMOVED_BLOCK_SLOTS + 5);
    const int newest = (REMOVED_BLOCK_SLOTS + 4) % REMOVED_BLOCK_SLOTS;
    EXPECT_EQ(gm_removed_blocks.block[newest].colour, 1 + (REMOVED_BLOCK_SLOTS + 4) % 5);
}

TEST_F(CoreRuns, NormalComboScores)
{
    struct CASE {
        const char *name;
        int level;
        std::vector<std::string> rows;
        int passes;
        int blocks;
        uint32_t score;
        int blocks_cleared;
    };
    const CASE cases[] = {
        {"one pass of 3 at level 1", 1, {"111..."}, 1, 3, 18, 3},
        // The 2 falls into the row of 2s once the 1s under it have gone.
        {"passes of 3 and 3 at level 1", 1, {"2.....", "1.....", "1.....", "122..."}, 2, 6, 74, 9},
        {"one pass of 4 at level 5", 5, {"3333.."}, 1, 4, 45, 4},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_CLASSIC, 6, c.level);
        plant(p1, c.rows);
        core_find_runs(p1, field);
        p1->stack.active = 0;
        finish_combo(p1);
        EXPECT_EQ(p1->combo, c.passes);
        EXPECT_EQ(p1->combo_blocks, c.blocks);
        EXPECT_EQ(p1->score, c.score);
        EXPECT_EQ(p1->blocks_cleared, c.blocks_cleared);
        EXPECT_EQ(p1->stack.active, 1);
        EXPECT_EQ(core_timer_period(core_drop_stack0), p1->drop_interval);
        EXPECT_EQ(has_message(p1, "            2X combo"), c.passes == 2);
    }
}

TEST_F(CoreRuns, PassTakesEighteenFramesWithItsSounds)
{
    plant(p1, {"111..."});
    core_find_runs(p1, field);
    for (int f = 1; f < 18; f++)
        core_handle_runs_normal(p1, field);
    EXPECT_EQ(block_count(p1), 3);
    EXPECT_EQ(times_heard(field->run_sound), 1);
    EXPECT_EQ(times_heard(field->clear_sound), 0);
    core_handle_runs_normal(p1, field);
    EXPECT_EQ(block_count(p1), 0);
    EXPECT_EQ(times_heard(field->clear_sound), 1);
    EXPECT_EQ(heard().back().pan, TEST_PANS[0]);
}

TEST_F(CoreRuns, RunningTotalAlsoCountsDownTheDestroyerTarget)
{
    restart(MODE_DESTROYER);
    p1->blocks_left = 50;
    plant(p1, {"2.....", "1.....", "1.....", "122..."});
    core_find_runs(p1, field);
    finish_combo(p1);
    EXPECT_EQ(p1->blocks_left, 41);
    EXPECT_EQ(p1->state, STATE_PLAYING);

    p1->blocks_left = 2;
    plant(p1, {"555..."});
    core_find_runs(p1, field);
    finish_combo(p1);
    EXPECT_EQ(p1->blocks_left, 0);
    EXPECT_EQ(p1->state, STATE_WON);
}

TEST_F(CoreRuns, ScoreStopsAt99999AndLongCombosAreMonsters)
{
    // One column read from the top: 5 4 3 2 1 1 1 2 2 3 3 4 4 5 5. Each pass closes the
    // pair below onto the gem above: five passes.
    std::vector<std::string> column;
    for (const char *c :
         {"5", "4", "3", "2", "1", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5"})
        column.push_back(std::string(c) + ".....");
    plant(p1, column);
    p1->score = 99990;
    core_find_runs(p1, field);
    finish_combo(p1);
    EXPECT_EQ(p1->combo, 5);
    EXPECT_EQ(p1->score, 99999u);
    EXPECT_TRUE(has_message(p1, "            Monster 5X combo"));
}

// What a combo leaves in the record for the drawing and the end screen: shown from two
// passes, for COMBO_SHOWN_STEPS game steps; the longest combo only grows.
TEST_F(CoreRuns, CombosOfTwoPassesOrMoreAreKeptToBeShown)
{
    struct CASE {
        const char *name;
        std::vector<std::string> rows;
        int passes;
        int points; // what the combo added, 0 when nothing is shown
        int longest;
    };
    const CASE cases[] = {
        {"one pass is not shown", {"111..."}, 1, 0, 1},
        {"two passes at level 1", {"2.....", "1.....", "1.....", "122..."}, 2, 74, 2},
        {"three passes",
         {"3.....", "2.....", "2.....", "1.....", "1.....", "1.....", "233..."},
         3,
         0,
         3},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_CLASSIC);
        p1->score = 100;
        plant(p1, c.rows);
        core_find_runs(p1, field);
        finish_combo(p1);
        ASSERT_EQ(p1->combo, c.passes);
        EXPECT_EQ(p1->longest_combo, c.longest);
        if (c.passes < 2) {
            EXPECT_EQ(p1->combo_shown.frames_left, 0);
            continue;
        }
        EXPECT_EQ(p1->combo_shown.passes, c.passes);
        EXPECT_EQ(p1->combo_shown.points, static_cast<int>(p1->score) - 100);
        if (c.points) {
            EXPECT_EQ(p1->combo_shown.points, c.points);
        }
        EXPECT_EQ(p1->combo_shown.rows_sent, 0);
        EXPECT_EQ(p1->combo_shown.frames_left, COMBO_SHOWN_STEPS);
    }
    // A shorter combo later keeps the longest, and the shown one ages with the steps.
    p1->longest_combo = 5;
    plant(p1, {"444..."});
    core_find_runs(p1, field);
    finish_combo(p1);
    EXPECT_EQ(p1->longest_combo, 5);
    for (int i = 0; i < COMBO_SHOWN_STEPS + 5; i++)
        core_game_step_normal(p1, field);
    EXPECT_EQ(p1->combo_shown.frames_left, 0);
}

TEST_F(CoreRuns, WildCardColourCyclesThroughTwentySteps)
{
    p1->wild_frame = 18;
    core_handle_wild_card(p1);
    EXPECT_EQ(p1->wild_frame, 19);
    core_handle_wild_card(p1);
    EXPECT_EQ(p1->wild_frame, 0);
}

} // namespace
} // namespace rules_test

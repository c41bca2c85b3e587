// battle_test.cpp -- the battle score and the solid rows a big combo pushes into the other
// player's well.
#include "rules_fixture.h"

namespace rules_test {
namespace {

class CoreBattle : public RulesFixture {
protected:
    void SetUp() override { start(MODE_BATTLE_TOP_SCORE); }
};

// Plants a combo of the given passes in the attacker's well: each pass removes a vertical
// run in its own column, of the given length.
std::vector<std::string> combo_well(const std::vector<int> &lengths)
{
    std::vector<std::string> rows(6, "......");
    for (size_t p = 0; p < lengths.size(); p++)
        for (int i = 0; i < lengths[p]; i++)
            rows[rows.size() - 1 - i][p] = static_cast<char>('1' + p);
    return rows;
}

TEST_F(CoreBattle, ScoresAnExclusiveOrWithThePasses)
{
    struct CASE {
        const char *name;
        int level;
        std::vector<std::string> rows;
        int passes;
        uint32_t score;
    };
    const CASE cases[] = {
        {"3 blocks, one pass, level 1", 1, {"111..."}, 1, 19},
        {"6 blocks, two passes, level 1", 1, {"2.....", "1.....", "1.....", "122..."}, 2, 61},
        {"10 blocks, one pass, level 3", 3, combo_well({3, 3, 4}), 1, 158},
        {"4 blocks, one pass, level 1", 1, {"1111.."}, 1, 22},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_BATTLE_TOP_SCORE, 6, c.level);
        plant(p1, c.rows);
        core_find_runs(p1, field);
        finish_combo(p1, p2);
        EXPECT_EQ(p1->combo, c.passes);
        EXPECT_EQ(p1->score, c.score);
        EXPECT_EQ(p1->stack.active, 1);
        EXPECT_EQ(core_timer_period(core_drop_stack0), p1->drop_interval);
    }
}

TEST_F(CoreBattle, BigCombosPushSolidRowsIntoTheOpponent)
{
    struct CASE {
        const char *name;
        std::vector<int> runs;
        int rows;
    };
    const CASE cases[] = {
        {"6 blocks: no attack", {3, 3}, 0},          {"7 blocks: one row", {3, 4}, 1},
        {"10 blocks: still one row", {3, 3, 4}, 1},  {"11 blocks: two rows", {3, 4, 4}, 2},
        {"13 blocks: still two rows", {4, 4, 5}, 2}, {"14 blocks: three rows", {5, 5, 4}, 3},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_BATTLE_TOP_SCORE);
        plant(p1, combo_well(c.runs));
        plant(p2, {"12...."});
        p2->drop_interval = 420;
        set_stack(p2, 4, 6, 1, 2, 3);
        core_find_runs(p1, field);
        finish_combo(p1, p2);

        std::vector<std::string> expected(4, "......");
        expected[3 - c.rows] = "12....";
        for (int r = 4 - c.rows; r < 4; r++)
            expected[r] = "666666";
        EXPECT_EQ(picture(p2, 4), expected);
        EXPECT_EQ(p2->stack.y, 6 - c.rows);
        EXPECT_EQ(has_message(p2, " Take that!"), c.rows > 0);
        EXPECT_EQ(p1->combo_shown.rows_sent, c.rows) << "the rows sent are kept to be shown";
        EXPECT_EQ(p1->combo_shown.frames_left > 0, c.rows > 0)
            << "one pass is shown only when it sends rows";
        EXPECT_EQ(times_heard(field->attack_sound), c.rows > 0 ? 1 : 0);
        EXPECT_EQ(core_timer_period(core_drop_stack1), c.rows > 0 ? 420 : 0);
    }
}

TEST_F(CoreBattle, OpponentWhoIsOutIsNotAttacked)
{
    p2->state = STATE_OUT;
    plant(p1, combo_well({5, 5, 4}));
    core_find_runs(p1, field);
    finish_combo(p1, p2);
    EXPECT_EQ(block_count(p2), 0);
    EXPECT_FALSE(has_message(p2, " Take that!"));
    EXPECT_EQ(p1->combo_shown.rows_sent, 0) << "no rows are shown flying to a well that is out";
}

TEST_F(CoreBattle, SolidRowLiftsTheWellWithItsMarks)
{
    plant(p2, {"333..."});
    core_find_runs(p2, field);
    cell(p2, 5, 0) = 4; // whatever is in the top row is lost
    set_stack(p2, 4, 0, 1, 2, 3);
    core_insert_solid_row(p2);
    EXPECT_EQ(picture(p2, 2), (std::vector<std::string>{"333...", "666666"}));
    EXPECT_EQ(mark(p2, 0, floor_row() - 1) + mark(p2, 1, floor_row() - 1) +
                  mark(p2, 2, floor_row() - 1),
              3);
    EXPECT_EQ(marked_count(p2), 3);
    EXPECT_EQ(cell(p2, 5, 0), 0);
    EXPECT_EQ(p2->stack.y, 0); // a stack at row 0 stays put
}

} // namespace
} // namespace rules_test

// ai_test.cpp -- the computer player: the placement it takes in planted wells, that it only
// goes where a stack can be moved to, that its thinking leaves the game as it was, and that
// it plays through the keys alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ai/ai_plan.h"
#include "ai/ai_player.h"
#include "core/random.h"
#include "core/rules_fixture.h"
#include "modes/controls.h"

namespace ai_test {
namespace {

using rules_test::RulesFixture;

class AiPlan : public RulesFixture {
protected:
    void SetUp() override { start(MODE_BATTLE_LAST_OUT); }

    void TearDown() override
    {
        ai_set_player(0, AI_NOBODY);
        ai_set_player(1, AI_NOBODY);
        stop();
    }

    uint8_t top_of_column(GM_GAME *g, int c)
    {
        for (int r = 0; r <= floor_row(); r++)
            if (cell(g, c, r))
                return cell(g, c, r);
        return 0;
    }
};

// Wells where one placement is plainly best, at each level (judged without the error the
// easy level makes on purpose).
TEST_F(AiPlan, TakesThePlainlyBestPlacement)
{
    struct CASE {
        const char *name;
        std::vector<std::string> well;
        uint8_t gem[3];
        int column;       // the column it must take, or -1: any whose top is `lands_on`
        uint8_t bottom;   // the gem it must land at the bottom, 0: any
        uint8_t lands_on; // the colour it must land on, 0: not looked at
    };
    const CASE cases[] = {
        {"a row of three needs the cycled gem", {"11...."}, {1, 2, 3}, 2, 1, 0},
        {"a column of three", {"....4.", "....4.", "..1.5."}, {2, 3, 4}, 4, 4, 0},
        {"a wild card joins two pairs", {"11.22."}, {3, 4, CELL_WILD}, 2, CELL_WILD, 0},
        {"a bomb on the colour there is most of",
         {"132343", "353535"},
         {CELL_BOMB, CELL_BOMB, CELL_BOMB},
         -1,
         0,
         3},
    };
    for (const CASE &c : cases)
        for (int level = 0; level < AI_LEVELS; level++) {
            SCOPED_TRACE(std::string(c.name) + " at " + ai_level_chart[level].name);
            plant(p1, c.well);
            set_stack(p1, field->well_w / 2, 0, c.gem[0], c.gem[1], c.gem[2]);
            // A next stack that can take part in nothing, so that the best is this stack's.
            std::memset(p1->next_stack.gem, CELL_SOLID, 3);
            const AI_PLAN plan = ai_plan_stack(p1, p2, field, level, nullptr);
            ASSERT_TRUE(plan.found);
            if (c.column >= 0) {
                EXPECT_EQ(plan.column, c.column);
            }
            if (c.bottom) {
                EXPECT_EQ(plan.gem[2], c.bottom);
            }
            if (c.lands_on) {
                EXPECT_EQ(top_of_column(p1, plan.column), c.lands_on);
            }
        }
}

// A wall between the stack and a tempting run: the stack cannot be moved past it, so the
// run is not planned for, and nothing is planned into a full column.
TEST_F(AiPlan, PlansOnlyWhereTheStackCanBeMoved)
{
    struct CASE {
        const char *name;
        std::vector<std::string> well;
        int lowest, highest; // the columns it may choose
    };
    // Behind the wall, a third 1 on column 1 would clear a column of three.
    std::vector<std::string> wall(11, "..6...");
    wall.insert(wall.end(), {".16...", ".16..."});
    std::vector<std::string> full(16, "6.....");
    const std::vector<std::string> shaft(14, "666.66");
    const CASE cases[] = {
        {"a wall of solid blocks in column 2", wall, 3, 5},
        {"only the stack's own column is open", shaft, 3, 3},
        {"column 0 full to the top", full, 1, 5},
    };
    for (const CASE &c : cases)
        for (int level = 0; level < AI_LEVELS; level++) {
            SCOPED_TRACE(std::string(c.name) + " at " + ai_level_chart[level].name);
            plant(p1, c.well);
            set_stack(p1, 3, 0, 2, 3, 1);
            const AI_PLAN plan = ai_plan_stack(p1, p2, field, level, nullptr);
            ASSERT_TRUE(plan.found);
            EXPECT_GE(plan.column, c.lowest);
            EXPECT_LE(plan.column, c.highest);
        }
}

TEST_F(AiPlan, ThinkingLeavesTheGameAsItWas)
{
    plant(p1, {"132343", "353535"});
    set_stack(p1, 3, 0, CELL_BOMB, CELL_BOMB, CELL_BOMB);
    const std::vector<std::string> before = picture(p1, 4);
    zel_seed(77);
    const long expected = zel_random();
    zel_seed(77);
    gm_removed_blocks.count = 5;
    ai_plan_stack(p1, p2, field, AI_HARD, nullptr);
    EXPECT_EQ(zel_random(), expected);
    EXPECT_EQ(gm_removed_blocks.count, 5);
    EXPECT_EQ(picture(p1, 4), before);
    EXPECT_EQ(p1->stack.x, 3);
    EXPECT_EQ(p1->stack.gem[0], CELL_BOMB);
    EXPECT_EQ(p1->runs_found, 0);
}

// Whole seeded games, computer against computer, through the controls and the rules as the
// play loop runs them: the keys it holds are keys a person could hold, the stack never
// moves or cycles more than once a frame, and every stack lands where it was planned.
TEST_F(AiPlan, PlaysWholeGamesThroughTheKeysOnly)
{
    struct CASE {
        const char *name;
        int p1, p2;
    };
    const CASE cases[] = {{"hard against easy", AI_HARD, AI_EASY},
                          {"normal against hard", AI_NORMAL, AI_HARD}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        restart(MODE_BATTLE_LAST_OUT);
        ai_set_player(0, c.p1);
        ai_set_player(1, c.p2);
        ai_start_game(3);
        int landed = 0, planned_there = 0;
        long frame = 0;
        for (; frame < 60L * 60 * 5 && !core_game_ended(MODE_BATTLE_LAST_OUT, p1, p2); frame++) {
            if (frame % 40 == 0) {
                core_drop_stack0();
                core_drop_stack1();
            }
            GM_STACK before[2] = {p1->stack, p2->stack};
            uint8_t next_before[2][3];
            std::memcpy(next_before[0], p1->next_stack.gem, 3);
            std::memcpy(next_before[1], p2->next_stack.gem, 3);
            const AI_KEYS held_before[2] = {ai_players[0].held, ai_players[1].held};
            gm_read_controls();
            for (int p = 0; p < 2; p++) {
                const AI_KEYS &k = ai_players[p].held;
                EXPECT_FALSE(k.left && k.right);
                EXPECT_FALSE(k.rotate_up && k.rotate_down);
                // A tapped key is let go before it is pressed again.
                EXPECT_FALSE(k.left && held_before[p].left);
                EXPECT_FALSE(k.right && held_before[p].right);
                EXPECT_FALSE(k.rotate_up && held_before[p].rotate_up);
                EXPECT_FALSE(k.rotate_down && held_before[p].rotate_down);
            }
            const AI_PLAN plans[2] = {ai_players[0].plan, ai_players[1].plan};
            core_game_step_battle(p1, p2, field);
            core_game_step_battle(p2, p1, field);
            for (int p = 0; p < 2; p++) {
                GM_GAME *g = &gm_game[p];
                // A new stack: the next one changes (unless it came out the same), or the
                // stack is back at the top.
                const bool back_up = g->stack.y < before[p].y &&
                                     (g->stack.y == 0 || g->stack.x != before[p].x);
                if (std::memcmp(next_before[p], g->next_stack.gem, 3) != 0 || back_up) {
                    landed++;
                    planned_there += plans[p].found && before[p].x == plans[p].column;
                } else if (g->state == STATE_PLAYING) {
                    EXPECT_LE(std::abs(g->stack.x - before[p].x), 1);
                }
            }
            for (GM_GAME *g : {p1, p2})
                if (g->runs_found)
                    core_handle_runs(g, field);
        }
        EXPECT_TRUE(core_game_ended(MODE_BATTLE_LAST_OUT, p1, p2))
            << "after " << frame << " frames";
        EXPECT_GT(landed, 20);
        // A stack pushed up by an attack or blocked on its way may land elsewhere, rarely.
        EXPECT_GE(planned_there * 100, landed * 95) << planned_there << " of " << landed;
    }
}

} // namespace
} // namespace ai_test

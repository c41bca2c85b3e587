// check_test.cpp -- the check value tells apart two games that differ in anything the rules
// decide, and only in that.
#include "core/check.h"

#include "core/clock.h"
#include "core/messages.h"
#include "core/random.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

using CheckValue = RulesFixture;

TEST_F(CheckValue, ChangesWithEveryKindOfRulesState)
{
    restart(MODE_BATTLE_LAST_OUT);
    struct CASE {
        const char *what;
        void (*change)();
    };
    const CASE cases[] = {
        {"a cell of player 2's well",
         [] { core_cell(gm_game[1].board, gm_field.well_w, 2, 10) ^= 1; }},
        {"player 1's score", [] { gm_game[0].score++; }},
        {"the falling stack's row", [] { gm_game[0].stack.y++; }},
        {"a held sideways count", [] { gm_game[1].input_left_frames++; }},
        {"gravity not yet applied", [] { drop_amount[1]++; }},
        {"the clock", [] { gm_clock[1]++; }},
        {"the generator", [] { zel_random(); }},
    };
    for (const CASE &c : cases) {
        const uint32_t before = core_game_check(MODE_BATTLE_LAST_OUT, field);
        EXPECT_EQ(core_game_check(MODE_BATTLE_LAST_OUT, field), before) << c.what;
        c.change();
        EXPECT_NE(core_game_check(MODE_BATTLE_LAST_OUT, field), before) << c.what;
    }
}

TEST_F(CheckValue, LeavesOutWhatTheRulesDoNotDecide)
{
    const uint32_t before = core_game_check(MODE_CLASSIC, field);
    p2->score += 100; // a one-player game's unused record
    cell(p2, 0, 5) = CELL_SOLID;
    queue_message(&p1->messages, MESSAGE_SCROLL, "shown, not decided");
    EXPECT_EQ(core_game_check(MODE_CLASSIC, field), before);
}

} // namespace
} // namespace rules_test

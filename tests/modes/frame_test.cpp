// frame_test.cpp -- a game's start: every player of the mode begins at the level the menus
// show and with the Destroyer target the menus chose.
#include <gtest/gtest.h>

#include "core/game.h"
#include "modes/frame.h"
#include "store/config.h"
#include "support/test_theme.h"

namespace {

struct START_CASE {
    const char *name;
    int mode;
    int start_level;  // the menus' index; they show start_level + 1
    int blocks_index; // index into block_chart
    int players;
    int level;       // what every player starts at
    int blocks_left; // 0: the mode has no target
};

const START_CASE start_cases[] = {
    {"Classic at the menus' first level", MODE_CLASSIC, 0, 1, 1, 1, 0},
    {"Classic at level 4", MODE_CLASSIC, 3, 1, 1, 4, 0},
    {"Frenzy at level 10", MODE_FRENZY, 9, 1, 1, 10, 0},
    {"Destroyer of 250 blocks at level 2", MODE_DESTROYER, 1, 4, 1, 2, 250},
    {"Normal Top Score at level 6", MODE_NORMAL_TOP_SCORE, 5, 1, 2, 6, 0},
    {"Battle Destroyer of 50 blocks at level 8", MODE_BATTLE_DESTROYER, 7, 0, 2, 8, 50},
};

TEST(GameStart, PlayersBeginAtTheChosenLevelAndTarget)
{
    for (const START_CASE &c : start_cases) {
        SCOPED_TRACE(c.name);
        build_test_theme(&gm_theme);
        gm_options.start_level = c.start_level;
        gm_options.destroyer_blocks = c.blocks_index;
        ASSERT_EQ(gm_start_players(c.mode, 0, 0), 1);
        for (int p = 0; p < c.players; p++) {
            EXPECT_EQ(gm_game[p].level, c.level) << "player " << p + 1;
            EXPECT_EQ(gm_game[p].mode, c.mode) << "player " << p + 1;
            if (c.blocks_left) {
                EXPECT_EQ(gm_game[p].blocks_left, c.blocks_left) << "player " << p + 1;
            }
        }
        gm_release_players(c.mode);
        destroy_test_theme(&gm_theme);
    }
    gm_options.start_level = 0;
    gm_options.destroyer_blocks = 1;
}

} // namespace

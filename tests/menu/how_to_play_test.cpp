// how_to_play_test.cpp -- the "How to Play" page: reached from the Play menu, it shows the
// keys as they are bound now for both players, and Escape leaves it.
#include <gtest/gtest.h>

#include <string>

#include "menu/how_to_play.h"
#include "menu/key_binding.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using HowToPlay = MenuFixture;

TEST_F(HowToPlay, ShowsEachPlayersKeysAsBoundNow)
{
    struct CASE {
        const char *name;
        int player;
        int32_t GM_CONTROLS::*key;
        int code;
        int row; // of the keys' table: left, right, drop, cycle up, cycle down
    };
    const CASE cases[] = {
        {"player 1 left as shipped", 0, &GM_CONTROLS::left, KEY_A, 0},
        {"player 1 drop rebound", 0, &GM_CONTROLS::drop, KEY_SPACE, 2},
        {"player 2 cycle down rebound", 1, &GM_CONTROLS::rotate_down, KEY_UP, 4},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gm_controls[c.player].*c.key = c.code;
        clear_to_color(screen_buffer, 0);
        draw_how_to_play(screen_buffer, 0, 0);
        const int x = 136 + c.player * 88, y = 140 + (c.row + 1) * 10;
        EXPECT_TRUE(shows_text(screen_buffer, &gm_menu_font, x, y, key_name(c.code)));
        if (c.row == 2) {
            EXPECT_TRUE(shows_text(screen_buffer, &gm_menu_font, 16, y, "Drop (hold)"));
        }
    }
}

TEST_F(HowToPlay, IsAnItemOfThePlayMenuAndEscapeLeavesIt)
{
    const GM_MENU &play = menu(MENU_PLAY);
    int found = -1;
    for (int i = 0; i < play.item_count; i++)
        if (std::string(play.items[i].label) == "How to Play")
            found = i;
    ASSERT_GE(found, 0);
    key[KEY_ESC] = 1;
    show_how_to_play();
    EXPECT_EQ(key[KEY_ESC], 0) << "the Escape that left is not seen again by the menu";
}

} // namespace
} // namespace menu_test

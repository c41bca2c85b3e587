// message_window_test.cpp -- drawing the head of a player's message queue in the player's
// message window.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/messages.h"
#include "gfx/playfield.h"
#include "support/test_theme.h"

namespace {

class MessagesDraw : public ::testing::Test {
protected:
    // The theme owns the canvas that window() reads back, so SetUp builds it before a test draws
    // anything and TearDown destroys it afterwards.
    GM_THEME theme;
    GM_GAME *game = &gm_game[1];
    void SetUp() override
    {
        build_test_theme(&theme);
        game->player = 1;
        initialize_message_list(&game->messages);
    }
    void TearDown() override { destroy_test_theme(&theme); }

    // The characters drawn in the window, read back from the glyph colours.
    std::string window()
    {
        std::string out;
        // Fourteen places are read, two more than the twelve characters that fit, so a thirteenth
        // character drawn by mistake would replace an underscore.
        for (int i = 0; i < 14; i++) {
            const int c =
                getpixel(theme.canvas, theme.message_x[1] + 8 * i + 3, theme.message_y[1] + 3);
            out += c ? static_cast<char>(c) : '_';
        }
        return out;
    }
};

TEST_F(MessagesDraw, HeadIsDrawnCutToTwelveCharactersAndNeverAsAFormat)
{
    struct CASE {
        const char *name;
        const char *text;
        bool hide;
        const char *seen;
    };
    const CASE cases[] = {
        {"cut to the window", "ABCDEFGHIJKLMNOP", false, "ABCDEFGHIJKL__"},
        {"percent signs drawn as they are", "100%d%s", false, "100%d%s_______"},
        {"hidden in its dark phase", "ABC", true, "______________"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(theme.canvas, 0);
        initialize_message_list(&game->messages);
        // The text goes in as an argument to "%s", so its percent signs reach the queue intact and
        // the test then shows whether drawing keeps them.
        queue_message(&game->messages, 1, "%s", c.text);
        // The flag is cleared after queueing, so the list does hold a message and the blank window
        // can only come from its hidden state.
        if (c.hide)
            game->messages.visible = 0;
        draw_messages(&game->messages, game, &theme);
        EXPECT_EQ(window(), c.seen);
    }
    // An empty queue must leave the cleared canvas untouched.
    clear_to_color(theme.canvas, 0);
    initialize_message_list(&game->messages);
    draw_messages(&game->messages, game, &theme);
    EXPECT_EQ(window(), "______________");
}

} // namespace

// waiting_screen_test.cpp -- what a host shows while it waits: its port, the addresses a
// guest can type, ending with this machine's loopback, and how to stop.
#include "menu/menu_fixture.h"

#include "modes/waiting_screen.h"
#include "net/address.h"
#include "net/interfaces.h"

namespace {

// Where zel_textout_center puts a text of n characters in a font w pixels wide.
int centred_x(const ZELFONT &font, const std::string &text)
{
    return 160 - static_cast<int>(text.size() / 2) * font.w;
}

bool shows_centred(ZELFONT &font, int y, const std::string &text)
{
    return menu_test::shows_text(screen_buffer, &font, centred_x(font, text), y, text.c_str());
}

TEST(WaitingScreen, ShowsThePortTheAddressesAndHowToStop)
{
    ASSERT_TRUE(menu_test::load_game_data()) << "needs the built game in GAME_DIR";
    if (!screen_buffer)
        screen_buffer = create_bitmap(320, 240);
    char addresses[GM_LOCAL_ADDRESSES_MAX][GM_IPV4_TEXT_SIZE];
    const int n = gm_local_addresses(addresses, 6);
    for (int port : {GM_DEFAULT_PORT, 17745, 1}) {
        SCOPED_TRACE(port);
        clear_to_color(screen_buffer, 0);
        gm_draw_waiting_for_guest(port);
        EXPECT_TRUE(shows_centred(gm_big_menu_font, 112, "Waiting for a player"));
        EXPECT_TRUE(shows_centred(gm_big_menu_font, 126, "on port " + std::to_string(port)));
        for (int i = 0; i < n; i++)
            EXPECT_TRUE(shows_centred(gm_big_menu_font_green, 156 + 12 * i, addresses[i]))
                << addresses[i];
        EXPECT_TRUE(shows_centred(gm_big_menu_font_green, 156 + 12 * (n - 1), "127.0.0.1"));
        EXPECT_TRUE(shows_centred(gm_menu_font, 231, "Escape cancels"));
    }
}

} // namespace

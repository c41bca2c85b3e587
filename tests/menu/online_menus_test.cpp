// online_menus_test.cpp -- the Online menus: what the address entry keeps of what is typed,
// what Enter does with it, what Escape leaves for the menu, and the game a host offers.
#include "menu_fixture.h"

#include "core/game.h"
#include "menu/online_menus.h"

namespace {

using menu_test::MenuFixture;

// Keys for the entry, as readkey gives them (the character code in the low byte), fed one
// at a time. The entry empties the buffer before its first key and after a game, which asks
// until none is there: the first question, and a '\0' in the keys, answer "none" once. When
// the keys run out one Escape follows, so an entry under test always ends. Enter and Escape
// are down in the key array when their characters arrive, as they are from the keyboard.
std::string fed_text;
size_t fed_next = 0;
bool fed_started = false;
bool fed_escaped = true;
int feed_keypressed()
{
    if (!fed_started) {
        fed_started = true;
        return 0;
    }
    if (fed_next < fed_text.size() && fed_text[fed_next] == '\0') {
        fed_next++;
        return 0;
    }
    return fed_next < fed_text.size() || !fed_escaped;
}
int feed_readkey()
{
    int c = 0;
    if (fed_next < fed_text.size()) {
        c = fed_text[fed_next++] & 0xff;
    } else if (!fed_escaped) {
        fed_escaped = true;
        c = 27;
    }
    if (c == 27)
        key[KEY_ESC] = 1;
    if (c == 13)
        key[KEY_ENTER] = 1;
    return c;
}

struct JOINED {
    std::string host;
    int port;
    std::string text_then; // the entry's text while the game was played
};
std::vector<JOINED> joined;
void record_join(const char *host, int port) { joined.push_back({host, port, gm_join_text}); }

std::vector<GM_ONLINE_GAME> hosted;
std::vector<int> hosted_ports;
void record_host(const GM_ONLINE_GAME &game, int port)
{
    hosted.push_back(game);
    hosted_ports.push_back(port);
}

class OnlineMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        gm_join_text[0] = '\0';
        gm_join_refused = 0;
        joined.clear();
        hosted.clear();
        hosted_ports.clear();
        gm_join_online_game = record_join;
        gm_host_online_game = record_host;
        install_keyboard_hooks(feed_keypressed, feed_readkey);
    }
    void TearDown() override
    {
        gm_join_online_game = gm_online_join;
        gm_host_online_game = gm_online_host;
        fed_text.clear();
        fed_escaped = true;
        install_keyboard_hooks(nullptr, nullptr);
        MenuFixture::TearDown();
    }
    // Opens the entry from the Online menu and types the keys, then Escape.
    void type_at_entry(const std::string &keys)
    {
        fed_text = keys;
        fed_next = 0;
        fed_started = false;
        fed_escaped = false;
        current_menu = MENU_ONLINE;
        online_menu_join();
    }
};

struct TYPING_CASE {
    const char *name;
    std::string keys;
    const char *text; // the entry's text afterwards
    std::vector<GM_JOIN_KEY> results;
};

TEST_F(OnlineMenuTest, TheEntryKeepsTheCharactersOfAnAddressOnly)
{
    const auto E = JOIN_EDITED, I = JOIN_IGNORED;
    const TYPING_CASE cases[] = {
        {"a name and a port", "Box-2.lan:80", "Box-2.lan:80", {E, E, E, E, E, E, E, E, E, E, E, E}},
        {"Backspace takes the last one away", "ab\bc", "ac", {E, E, E, E}},
        {"Backspace on nothing", "\b\ba", "a", {I, I, E}},
        {"spaces, slashes and other marks",
         "a b/c_d[e]@",
         "abcde",
         {E, I, E, I, E, I, E, I, E, I, I}},
        {"control codes and bytes above 127", "a\t\x01\x7f\xe9", "a", {E, I, I, I, I}},
        {"Enter and Escape are told back", "a\r\x1b", "a", {E, JOIN_SUBMIT, JOIN_LEAVE}},
    };
    for (const TYPING_CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gm_join_text[0] = '\0';
        std::vector<GM_JOIN_KEY> results;
        for (char ch : c.keys)
            results.push_back(gm_join_type(ch & 0xff));
        EXPECT_STREQ(gm_join_text, c.text);
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(OnlineMenuTest, TheEntryStopsAtTheLongestAddress)
{
    for (int i = 0; i < JOIN_TEXT_MAX; i++)
        ASSERT_EQ(gm_join_type('a'), JOIN_EDITED);
    EXPECT_EQ(gm_join_type('b'), JOIN_IGNORED);
    EXPECT_EQ(std::strlen(gm_join_text), static_cast<size_t>(JOIN_TEXT_MAX));
    EXPECT_EQ(gm_join_type('\b'), JOIN_EDITED);
    EXPECT_EQ(gm_join_type('b'), JOIN_EDITED);
    EXPECT_EQ(gm_join_text[JOIN_TEXT_MAX - 1], 'b');
}

TEST_F(OnlineMenuTest, EnterJoinsTheAddressTypedAndTheEntryComesBackWithIt)
{
    type_at_entry(std::string("127.0.0.1:17700\r") + '\0' + "\x1b");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].host, "127.0.0.1");
    EXPECT_EQ(joined[0].port, 17700);
    EXPECT_STREQ(gm_join_text, "127.0.0.1:17700") << "kept for the next try";
    EXPECT_EQ(gm_join_refused, 0);
    EXPECT_EQ(current_menu, MENU_ONLINE) << "Escape went back";
}

TEST_F(OnlineMenuTest, ANameWithoutAPortJoinsTheDefaultPort)
{
    type_at_entry(std::string("localhost\r") + '\0');
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].host, "localhost");
    EXPECT_EQ(joined[0].port, GM_DEFAULT_PORT);
}

TEST_F(OnlineMenuTest, ABadAddressIsRefusedAndTheEntryStays)
{
    struct BAD {
        const char *keys;
        const char *why;
    };
    const BAD bad[] = {
        {"\r", "nothing typed"},
        {"localhost:\r", "a trailing colon"},
        {"localhost:65536\r", "port 65536"},
        {"localhost:0\r", "port 0"},
        {"1.2.3\r", "three numbers"},
        {"a..b\r", "an empty label"},
    };
    for (const BAD &b : bad) {
        SCOPED_TRACE(b.why);
        gm_join_text[0] = '\0';
        joined.clear();
        type_at_entry(b.keys);
        EXPECT_TRUE(joined.empty());
        EXPECT_EQ(gm_join_refused, 1);
        EXPECT_EQ(current_menu, MENU_ONLINE);
    }
}

TEST_F(OnlineMenuTest, TypingAfterARefusalTakesTheWordAway)
{
    type_at_entry("a..b\r\b\x1b");
    EXPECT_EQ(gm_join_refused, 0);
    EXPECT_STREQ(gm_join_text, "a..");
}

TEST_F(OnlineMenuTest, EscapeLeavesTheEntryWithoutActingOnTheMenuToo)
{
    type_at_entry("");
    EXPECT_EQ(current_menu, MENU_ONLINE);
    EXPECT_EQ(key[KEY_ESC], 0);
    do_menu_controls();
    EXPECT_EQ(current_menu, MENU_ONLINE) << "the Escape that left the entry is spent";
    EXPECT_EQ(times_heard(SOUND_BACK), 1);
}

// Drawing the entry: the end of a text too long for the field, with its cursor, and the
// word of a refusal under it, centred.
TEST_F(OnlineMenuTest, TheFieldShowsTheEndOfALongTextAndTheRefusal)
{
    // The field holds 23 cells of the 12-pixel font from x 18: the last 22 characters and
    // the cursor.
    const std::string name = std::string(40, 'a') + ".example:9000";
    std::snprintf(gm_join_text, sizeof gm_join_text, "%s", name.c_str());
    gm_join_refused = 1;
    current_menu = MENU_JOIN;
    draw_menu_screen(screen_buffer, 0, 0);
    EXPECT_TRUE(menu_test::shows_text(screen_buffer, &gm_big_menu_font_green, 18, 139,
                                      (std::string(9, 'a') + ".example:9000_").c_str()));
    EXPECT_TRUE(menu_test::shows_text(screen_buffer, &gm_big_menu_font_red, 52, 163,
                                      "Not a Valid Address"));
    gm_join_refused = 0;
    draw_menu_screen(screen_buffer, 0, 0);
    EXPECT_FALSE(menu_test::shows_text(screen_buffer, &gm_big_menu_font_red, 52, 163,
                                       "Not a Valid Address"));
}

struct HOST_CASE {
    int item;       // in the Host menu
    int start_item; // "Host" in its start menu
    int mode;
    int level_steps;  // Right presses on Start Level
    int blocks_steps; // Right presses on Start Blocks, for the Destroyer games
};

TEST_F(OnlineMenuTest, HostOffersTheChosenGameLevelAndBlocksOnTheDefaultPort)
{
    const HOST_CASE cases[] = {
        {0, 1, MODE_NORMAL_TOP_SCORE, 3, 0}, {1, 1, MODE_NORMAL_LAST_OUT, 0, 0},
        {2, 2, MODE_NORMAL_DESTROYER, 1, 2}, {3, 1, MODE_BATTLE_TOP_SCORE, 9, 0},
        {4, 1, MODE_BATTLE_LAST_OUT, 2, 0},  {5, 2, MODE_BATTLE_DESTROYER, 0, 7},
    };
    for (const HOST_CASE &c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.item));
        initialize_menus();
        hosted.clear();
        hosted_ports.clear();
        current_menu = MENU_HOST;
        gm_menu[MENU_HOST].items[c.item].select_proc();
        const int start = current_menu;
        for (int i = 0; i < c.level_steps; i++)
            frame_with_key(KEY_RIGHT);
        if (c.blocks_steps) {
            gm_menu[start].selected = 1;
            for (int i = 0; i < c.blocks_steps; i++)
                frame_with_key(KEY_RIGHT);
        }
        gm_menu[start].selected = c.start_item;
        frame_with_key(KEY_ENTER);
        ASSERT_EQ(hosted.size(), 1u);
        EXPECT_EQ(hosted[0].mode, c.mode);
        EXPECT_EQ(hosted[0].start_level, std::min(c.level_steps, 9));
        EXPECT_EQ(hosted[0].destroyer_blocks, std::min(1 + c.blocks_steps, 9));
        EXPECT_EQ(hosted_ports[0], GM_DEFAULT_PORT);
        EXPECT_EQ(current_menu, start) << "the start menu comes back";
        EXPECT_EQ(gm_menu[start].selected, c.start_item);
    }
}

} // namespace

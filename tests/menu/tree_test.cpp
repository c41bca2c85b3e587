// tree_test.cpp -- the menu table: every menu's parent, labels and help lines, positions,
// which items have handlers, and where each item leads.
#include "menu_fixture.h"

#include "core/game.h"
#include "menu/handlers.h"

namespace {

using menu_test::MenuFixture;

// What one menu must look like when its items stand in a single column. The parent is the number
// of another menu, and the main menu, 0, names itself.
struct MENU_CASE {
    int menu;
    int parent;
    std::vector<const char *> labels;
    int spacing; // pixels between the tops of successive items
};

// Numbers missing here are covered elsewhere: 5 to 8 are checked to be empty, and the key binding
// menu has two columns, which one spacing cannot describe, so it has its own test.
const MENU_CASE menu_cases[] = {
    {0, 0, {"Play", "Options", "Scores", "Credits", "Exit"}, 12},
    {1, 0, {"Audio", "Game", "Graphics", "Controls", "Theme"}, 12},
    {2, 1, {"Sound Volume", "Music Volume", "Sound Quality", "Sound Mode"}, 24},
    {3, 1, {"Wild Card", "Bomb"}, 24},
    {4, 1, {"Effects", "Transitions", "VSync", "Screen Mode"}, 24},
    {9, 0, {"1 Player", "2 Players", "Online", "How to Play"}, 12},
    {10, 9, {"Classic", "Destroyer", "Frenzy"}, 12},
    {11, 10, {"Start Level", "Start"}, 24},
    {12, 10, {"Start Level", "Start Blocks", "Start"}, 24},
    {13, 10, {"Start Level", "Start Time", "Start"}, 24},
    {14, 9, {"Normal", "Battle"}, 12},
    {15, 14, {"Top Score", "Last Out", "Destroyer"}, 12},
    {16, 15, {"Start Level", "Player 2", "Start"}, 24},
    {17, 15, {"Start Level", "Player 2", "Start"}, 24},
    {18, 15, {"Start Level", "Start Blocks", "Player 2", "Start"}, 24},
    {19, 14, {"Top Score", "Last Out", "Destroyer"}, 12},
    {20, 19, {"Start Level", "Player 2", "Start"}, 24},
    {21, 19, {"Start Level", "Player 2", "Start"}, 24},
    {22, 19, {"Start Level", "Start Blocks", "Player 2", "Start"}, 24},
    {23, 1, {"Keyboard", "Joystick"}, 12},
    {24, 0, {"Classic", "Destroyer", "Frenzy", "Last Game"}, 12},
    {25, 24, {"Blocks", "View"}, 24},
    {26, 24, {"Time Limit", "View"}, 24},
    {28, 23, {"Joystick Toggle"}, 24},
    {MENU_ONLINE, 9, {"Host a Game", "Join a Game"}, 12},
    {MENU_HOST,
     MENU_ONLINE,
     {"Normal Top Score", "Normal Last Out", "Normal Destroyer", "Battle Top Score",
      "Battle Last Out", "Battle Destroyer"},
     12},
    {MENU_HOST_START, MENU_HOST, {"Start Level", "Host"}, 24},
    {MENU_HOST_DESTROYER_START, MENU_HOST, {"Start Level", "Start Blocks", "Host"}, 24},
    {MENU_JOIN, MENU_ONLINE, {"Address"}, 24},
};

// The fixture has just built the tree, so these are the values before any key is pressed.
TEST_F(MenuFixture, EveryMenuHasItsParentLabelsAndPlaces)
{
    for (const MENU_CASE &c : menu_cases) {
        SCOPED_TRACE("menu " + std::to_string(c.menu));
        const GM_MENU &m = gm_menu[c.menu];
        EXPECT_EQ(m.parent, c.parent);
        EXPECT_EQ(m.selected, 0);
        // This one is fatal because the loop below uses item_count to index the expected labels,
        // and a larger count would read past their end.
        ASSERT_EQ(m.item_count, static_cast<int>(c.labels.size()));
        for (int i = 0; i < m.item_count; i++) {
            EXPECT_STREQ(m.items[i].label, c.labels[i]);
            EXPECT_EQ(m.items[i].x, 110);
            // The fourth item of a menu spaced by 24 is at 115 + 72 = 187, and the fifth of one
            // spaced by 12 at 115 + 48 = 163.
            EXPECT_EQ(m.items[i].y, 115 + c.spacing * i);
            // The wording is left to the next test, which compares a selection of help lines. Here
            // a line must merely not be empty.
            EXPECT_GT(std::strlen(m.items[i].help), 0u);
        }
    }
    // These numbers are valid indexes into the table but have no items, so code that walks all
    // menus must cope with a count of 0.
    for (int m = 5; m <= 8; m++)
        EXPECT_EQ(gm_menu[m].item_count, 0) << "menu " << m;
}

TEST_F(MenuFixture, HelpLinesAreTheOnesShown)
{
    struct HELP {
        int menu, item;
        const char *help;
    };
    // Menu and item both count from 0, so {22, 3} is the fourth item of menu 22, its "Start".
    const HELP helps[] = {
        {0, 4, "Exit to Favorite OS"},
        {2, 2, "Change Audio Quality (MUST RESTART GAME)"},
        {2, 3, "Change Sound Mode (MUST RESTART GAME)"},
        {4, 2, "Toggle Vertical Synchronization"},
        {12, 1, "Choose Amount of Blocks"},
        {14, 1, "Play with Battle Elements"},
        {22, 2, "Choose Who Plays Player 2"},
        {22, 3, "Start Playing"},
        {25, 1, "Show Times"},
        {26, 0, "Starting Time"},
        {27, 2, "Key for Dropping Stack"},
        {27, 9, "Key to Rotate Down"},
        {28, 0, "Toggle Joystick"},
    };
    for (const HELP &h : helps)
        EXPECT_STREQ(gm_menu[h.menu].items[h.item].help, h.help) << h.menu << "/" << h.item;
}

TEST_F(MenuFixture, KeyBindingMenuHasBothPlayersColumns)
{
    const GM_MENU &m = gm_menu[MENU_KEYBOARD];
    EXPECT_EQ(m.parent, 23);
    // Fatal for the sake of the loop, which reads ten items whatever the count is.
    ASSERT_EQ(m.item_count, 10);
    const char *labels[5] = {"Left", "Right", "Drop", "Rotate Up", "Rotate Down"};
    // Items 0 to 4 form the left column and 5 to 9 the right, with the same five actions in the
    // same order. Item 7 is thus "Drop" at x 180 and y 67 + 48 = 115. Changing the order of one
    // column alone breaks this pairing.
    for (int i = 0; i < 10; i++) {
        EXPECT_STREQ(m.items[i].label, labels[i % 5]);
        EXPECT_EQ(m.items[i].x, i < 5 ? 20 : 180);
        EXPECT_EQ(m.items[i].y, 67 + 24 * (i % 5));
        EXPECT_EQ(m.items[i].select_proc, customize_controls);
        EXPECT_EQ(m.items[i].left_proc, nullptr);
    }
}

// Value items change with Left and Right and do nothing on Enter; the rest the reverse.
TEST_F(MenuFixture, ValueItemsHaveSidewaysHandlersOnly)
{
    // The loop runs to MENU_COUNT and not over a list, so a menu added later is held to the rule
    // without a change here.
    for (int m = 0; m < MENU_COUNT; m++)
        for (int i = 0; i < gm_menu[m].item_count; i++) {
            const GM_MENU_ITEM &it = gm_menu[m].items[i];
            // The left handler decides which kind an item is, and the other two are measured
            // against it. An item with no handler at all fails too: it is no value item, yet has
            // nothing for Enter.
            const bool value = it.left_proc != nullptr;
            EXPECT_EQ(value, it.right_proc != nullptr) << m << "/" << i;
            EXPECT_NE(value, it.select_proc != nullptr) << m << "/" << i;
        }
    // One function serves both directions, since a toggle between two values has no need to know
    // which key was pressed.
    EXPECT_EQ(gm_menu[3].items[0].left_proc, menu_wild_card_toggle);
    EXPECT_EQ(gm_menu[3].items[0].right_proc, menu_wild_card_toggle);
    // The score menus share their handlers with the start menus, so choosing a table's blocks or
    // time and choosing those of a game go through the same code.
    EXPECT_EQ(gm_menu[25].items[0].right_proc, gm_menu[12].items[1].right_proc);
    EXPECT_EQ(gm_menu[26].items[0].right_proc, gm_menu[13].items[1].right_proc);
    EXPECT_EQ(gm_menu[0].items[4].select_proc, main_menu_quit_proc);
    // Hosting chooses the level and blocks with the local start menus' own handlers.
    EXPECT_EQ(gm_menu[MENU_HOST_START].items[0].right_proc, gm_menu[21].items[0].right_proc);
    EXPECT_EQ(gm_menu[MENU_HOST_DESTROYER_START].items[1].left_proc,
              gm_menu[22].items[1].left_proc);
}

// One press of Enter, described by where it is made and what it changes. Items that open no other
// menu, such as Exit, have no place in this form.
struct LEAD {
    int menu, item;
    int to;   // the menu shown afterwards
    int mode; // the mode chosen, or 99 when none is
};

TEST_F(MenuFixture, EnterLeadsToEachSubmenuWithItsFirstItem)
{
    // Submenus that merely lead on leave the mode alone. It is set one step before the start menu,
    // so {15, 1, 17, 4} both opens menu 17 and chooses mode 4.
    const LEAD leads[] = {
        {0, 0, 9, 99},
        {0, 1, 1, 99},
        {0, 2, 24, 99},
        {1, 0, 2, 99},
        {1, 1, 3, 99},
        {1, 2, 4, 99},
        {1, 3, 23, 99},
        {9, 0, 10, 99},
        {9, 1, 14, 99},
        {10, 0, 11, 0},
        {10, 1, 12, 1},
        {10, 2, 13, 2},
        {14, 0, 15, 99},
        {14, 1, 19, 99},
        {15, 0, 16, 3},
        {15, 1, 17, 4},
        {15, 2, 18, 5},
        {19, 0, 20, 6},
        {19, 1, 21, 7},
        {19, 2, 22, 8},
        {23, 0, 27, 99},
        {23, 1, 28, 99},
        {24, 1, 25, 99},
        {24, 2, 26, 99},
        {MENU_PLAY, 2, MENU_ONLINE, 99},
        {MENU_ONLINE, 0, MENU_HOST, 99},
        {MENU_HOST, 0, MENU_HOST_START, MODE_NORMAL_TOP_SCORE},
        {MENU_HOST, 1, MENU_HOST_START, MODE_NORMAL_LAST_OUT},
        {MENU_HOST, 2, MENU_HOST_DESTROYER_START, MODE_NORMAL_DESTROYER},
        {MENU_HOST, 3, MENU_HOST_START, MODE_BATTLE_TOP_SCORE},
        {MENU_HOST, 4, MENU_HOST_START, MODE_BATTLE_LAST_OUT},
        {MENU_HOST, 5, MENU_HOST_DESTROYER_START, MODE_BATTLE_DESTROYER},
    };
    for (const LEAD &l : leads) {
        SCOPED_TRACE(std::to_string(l.menu) + "/" + std::to_string(l.item));
        // The target's selection is moved off the first item beforehand, or finding 0 afterwards
        // would prove nothing. A menu of five gives 1 % 5 = 1. Menu 28 has one item and gives 1 %
        // 1 = 0, and the max keeps an empty menu from dividing by zero.
        gm_menu[l.to].selected = 1 % std::max(1, gm_menu[l.to].item_count + 0);
        // 99 is none of the modes in the list, so a handler that sets no mode leaves it visible.
        gm_game_mode = 99;
        current_menu = l.menu;
        // The handler is called directly, without a simulated key, so current_menu has to be set
        // first to the menu the item belongs to.
        gm_menu[l.menu].items[l.item].select_proc();
        EXPECT_EQ(current_menu, l.to);
        EXPECT_EQ(gm_menu[l.to].selected, 0);
        EXPECT_EQ(gm_game_mode, l.mode);
    }
}

TEST_F(MenuFixture, BuildingTheTreeResetsThePerRunSelections)
{
    // The fixture has already built the tree once. Values unlike the defaults are put in here so
    // that the second build has something to undo: 7, 9 and 0 must come back as 0, 1 and 1.
    gm_options.start_level = 7;
    gm_options.destroyer_blocks = 9;
    gm_options.frenzy_time = 0;
    initialize_menus();
    EXPECT_EQ(gm_options.start_level, 0);
    EXPECT_EQ(gm_options.destroyer_blocks, 1);
    EXPECT_EQ(gm_options.frenzy_time, 1);
    // These two are Allegro's own globals for the colours of its dialogs, given as palette
    // indexes.
    EXPECT_EQ(gui_fg_color, 234);
    EXPECT_EQ(gui_bg_color, 238);
}

} // namespace

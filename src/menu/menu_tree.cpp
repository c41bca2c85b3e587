// menu_tree.cpp -- the menu table built from one table of rows: which menu each item
// belongs to, its label, help line, position and handlers; and the moves between menus.
#include "menu/menu_tree.h"

#include <allegro.h>

#include "core/game.h"
#include "menu/credits.h"
#include "menu/handlers.h"
#include "menu/how_to_play.h"
#include "menu/key_binding.h"
#include "menu/menu.h"
#include "menu/online_menus.h"
#include "menu/panels.h"
#include "menu/score_screens.h"
#include "store/config.h"

namespace {

using PROC = void (*)();

// The menu Escape returns to, by menu index; 5..8 hold no menu and name the main menu.
constexpr int8_t menu_parent[MENU_COUNT] = {
    MENU_MAIN,        MENU_MAIN,                                    // main, options
    MENU_OPTIONS,     MENU_OPTIONS,     MENU_OPTIONS,               // audio, game, graphics
    MENU_MAIN,        MENU_MAIN,        MENU_MAIN,       MENU_MAIN, // unused
    MENU_MAIN,        MENU_PLAY,                                    // play, one player
    MENU_ONE_PLAYER,  MENU_ONE_PLAYER,  MENU_ONE_PLAYER, // Classic/Destroyer/Frenzy start
    MENU_PLAY,        MENU_TWO_PLAYERS,                  // two players, Normal
    MENU_NORMAL,      MENU_NORMAL,      MENU_NORMAL,     // its three start menus
    MENU_TWO_PLAYERS,                                    // Battle
    MENU_BATTLE,      MENU_BATTLE,      MENU_BATTLE,     // its three start menus
    MENU_OPTIONS,     MENU_MAIN,                         // controls, scores
    MENU_SCORES,      MENU_SCORES,                       // Destroyer and Frenzy scores
    MENU_CONTROLS,    MENU_CONTROLS,                     // keyboard, joystick
    MENU_PLAY,        MENU_ONLINE,                       // online, the games to host
    MENU_HOST,        MENU_HOST,                         // their two start menus
    MENU_ONLINE,                                         // the address to join
};

// One menu item as compile-time data. The rows hold narrow integers and pointers to string
// literals, and initialize_menus hands each to add_menu_item for the runtime record. Because the
// rows are brace-initialised, a constant too large for its field fails to compile instead of
// wrapping.
struct MENU_ROW {
    // Index into gm_menu, written as a GM_MENU_INDEX name. The highest is MENU_JOIN, 33, well
    // inside the 127 that eight signed bits allow.
    int8_t menu;
    const char *label;
    const char *help;
    // Label position on the 320 x 240 screen. Items that open something stand 12 apart (115, 127,
    // 139), while menus with adjustable values use 24 (115, 139, 163, 187).
    int16_t x, y;
    // What Left, Right and Enter run; null leaves that input without an action. A toggle names the
    // same handler for left and right, so either direction flips it.
    PROC left, right, select;
};

// Each of these macros stands for the last three fields of a row, in the order left, right,
// select. The value items end in nullptr, so Enter on them changes nothing and the player moves on
// to "Start", "View" or "Host" to proceed.
#define LEVEL_PROCS menu_level_left_proc, menu_level_right_proc, nullptr
// Used by the Destroyer start menus and by the Destroyer scores menu alike. The handlers take no
// arguments, so what they act on has to come from shared state and not from the row.
#define BLOCK_PROCS menu_blocks_left_proc, menu_blocks_right_proc, nullptr
#define TIME_PROCS menu_time_left_proc, menu_time_right_proc, nullptr
#define PLAYER2_PROCS menu_player2_left_proc, menu_player2_right_proc, nullptr
// The opposite case: an item that acts on Enter and ignores Left and Right.
#define SELECT(proc) nullptr, nullptr, proc

// Every item of every menu but the key-binding menu, in order within each menu.
constexpr MENU_ROW menu_rows[] = {
    {MENU_MAIN, "Play", "Play the Game", 110, 115, SELECT(main_menu_play)},
    {MENU_MAIN, "Options", "Adjust Game Settings", 110, 127, SELECT(main_menu_options)},
    {MENU_MAIN, "Scores", "View High Scores", 110, 139, SELECT(main_menu_scores)},
    {MENU_MAIN, "Credits", "View Credits", 110, 151, SELECT(show_credits)},
    {MENU_MAIN, "Exit", "Exit to Favorite OS", 110, 163, SELECT(main_menu_quit_proc)},

    {MENU_OPTIONS, "Audio", "Adjust Sound Settings", 110, 115, SELECT(options_menu_audio)},
    {MENU_OPTIONS, "Game", "Adjust Game Settings", 110, 127, SELECT(options_menu_game)},
    {MENU_OPTIONS, "Graphics", "Adjust Graphics Settings", 110, 139, SELECT(options_menu_graphics)},
    {MENU_OPTIONS, "Controls", "Adjust Control Settings", 110, 151, SELECT(main_menu_control)},
    {MENU_OPTIONS, "Theme", "Load a New Theme", 110, 163, SELECT(select_theme)},

    {MENU_AUDIO, "Sound Volume", "Change Sound Volume", 110, 115, menu_sound_volume_left_proc,
     menu_sound_volume_right_proc, nullptr},
    {MENU_AUDIO, "Music Volume", "Change Music Volume", 110, 139, menu_music_volume_left_proc,
     menu_music_volume_right_proc, nullptr},
    {MENU_AUDIO, "Sound Quality", "Change Audio Quality (MUST RESTART GAME)", 110, 163,
     menu_sound_quality_left_proc, menu_sound_quality_right_proc, nullptr},
    {MENU_AUDIO, "Sound Mode", "Change Sound Mode (MUST RESTART GAME)", 110, 187,
     menu_stereo_left_proc, menu_stereo_right_proc, nullptr},

    {MENU_GAME, "Wild Card", "Toggle Wild Card", 110, 115, menu_wild_card_toggle,
     menu_wild_card_toggle, nullptr},
    {MENU_GAME, "Bomb", "Toggle Bomb", 110, 139, menu_bomb_toggle, menu_bomb_toggle, nullptr},

    {MENU_GRAPHICS, "Effects", "Toggle Special Effects", 110, 115, menu_effects_toggle,
     menu_effects_toggle, nullptr},
    {MENU_GRAPHICS, "Transitions", "Toggle Transitions", 110, 139, menu_transitions_toggle,
     menu_transitions_toggle, nullptr},
    {MENU_GRAPHICS, "VSync", "Toggle Vertical Synchronization", 110, 163, menu_vsync_toggle,
     menu_vsync_toggle, nullptr},
    {MENU_GRAPHICS, "Screen Mode", "Change Screen Mode", 110, 187, menu_screen_mode_left_proc,
     menu_screen_mode_right_proc, nullptr},

    {MENU_PLAY, "1 Player", "Play a 1 Player Game", 110, 115, SELECT(play_menu_1p)},
    {MENU_PLAY, "2 Players", "Play a 2 Player Game", 110, 127, SELECT(play_menu_2p)},
    {MENU_PLAY, "Online", "Play Someone on Another Machine", 110, 139, SELECT(play_menu_online)},
    {MENU_PLAY, "How to Play", "The Rules and the Keys", 110, 151, SELECT(show_how_to_play)},

    {MENU_ONE_PLAYER, "Classic", "Play Classic Mode", 110, 115, SELECT(play_menu_1p_classic)},
    {MENU_ONE_PLAYER, "Destroyer", "Play Destroyer Mode", 110, 127, SELECT(play_menu_1p_destroyer)},
    {MENU_ONE_PLAYER, "Frenzy", "Play Frenzy Mode", 110, 139, SELECT(play_menu_1p_frenzy)},

    {MENU_CLASSIC_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_CLASSIC_START, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {MENU_DESTROYER_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_DESTROYER_START, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {MENU_DESTROYER_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_FRENZY_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_FRENZY_START, "Start Time", "Change Time Limit", 110, 139, TIME_PROCS},
    {MENU_FRENZY_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_TWO_PLAYERS, "Normal", "Play Normal Game", 110, 115, SELECT(play_menu_2pn)},
    {MENU_TWO_PLAYERS, "Battle", "Play with Battle Elements", 110, 127, SELECT(play_menu_2pb)},

    {MENU_NORMAL, "Top Score", "Play Top Score Mode", 110, 115, SELECT(menu_2pn_top_score)},
    {MENU_NORMAL, "Last Out", "Play Last Out Mode", 110, 127, SELECT(menu_2pn_last_out)},
    {MENU_NORMAL, "Destroyer", "Play Destroyer Mode", 110, 139, SELECT(menu_2pn_destroyer)},

    {MENU_NORMAL_TOP_SCORE_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_NORMAL_TOP_SCORE_START, "Player 2", "Choose Who Plays Player 2", 110, 139, PLAYER2_PROCS},
    {MENU_NORMAL_TOP_SCORE_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_NORMAL_LAST_OUT_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_NORMAL_LAST_OUT_START, "Player 2", "Choose Who Plays Player 2", 110, 139, PLAYER2_PROCS},
    {MENU_NORMAL_LAST_OUT_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_NORMAL_DESTROYER_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_NORMAL_DESTROYER_START, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {MENU_NORMAL_DESTROYER_START, "Player 2", "Choose Who Plays Player 2", 110, 163, PLAYER2_PROCS},
    {MENU_NORMAL_DESTROYER_START, "Start", "Start Playing", 110, 187, SELECT(menu_play_proc)},

    {MENU_BATTLE, "Top Score", "Play Top Score Mode", 110, 115, SELECT(menu_2pb_top_score)},
    {MENU_BATTLE, "Last Out", "Play Last Out Mode", 110, 127, SELECT(menu_2pb_last_out)},
    {MENU_BATTLE, "Destroyer", "Play Destroyer Mode", 110, 139, SELECT(menu_2pb_destroyer)},

    {MENU_BATTLE_TOP_SCORE_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_BATTLE_TOP_SCORE_START, "Player 2", "Choose Who Plays Player 2", 110, 139, PLAYER2_PROCS},
    {MENU_BATTLE_TOP_SCORE_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_BATTLE_LAST_OUT_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_BATTLE_LAST_OUT_START, "Player 2", "Choose Who Plays Player 2", 110, 139, PLAYER2_PROCS},
    {MENU_BATTLE_LAST_OUT_START, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {MENU_BATTLE_DESTROYER_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_BATTLE_DESTROYER_START, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {MENU_BATTLE_DESTROYER_START, "Player 2", "Choose Who Plays Player 2", 110, 163, PLAYER2_PROCS},
    {MENU_BATTLE_DESTROYER_START, "Start", "Start Playing", 110, 187, SELECT(menu_play_proc)},

    {MENU_CONTROLS, "Keyboard", "Set Up Keyboard", 110, 115, SELECT(control_menu_keyboard)},
    {MENU_CONTROLS, "Joystick", "Set Joystick Options", 110, 127, SELECT(control_menu_joystick)},

    {MENU_SCORES, "Classic", "Show Classic Scores", 110, 115, SELECT(show_scores)},
    {MENU_SCORES, "Destroyer", "Show Destroyer Times", 110, 127, SELECT(scores_menu_destroyer)},
    {MENU_SCORES, "Frenzy", "Show Frenzy Scores", 110, 139, SELECT(scores_menu_frenzy)},
    {MENU_SCORES, "Last Game", "Watch the Last Game Again", 110, 151, SELECT(show_last_game)},

    {MENU_DESTROYER_SCORES, "Blocks", "Starting Blocks", 110, 115, BLOCK_PROCS},
    {MENU_DESTROYER_SCORES, "View", "Show Times", 110, 139, SELECT(show_scores)},

    {MENU_FRENZY_SCORES, "Time Limit", "Starting Time", 110, 115, TIME_PROCS},
    {MENU_FRENZY_SCORES, "View", "Show Scores", 110, 139, SELECT(show_scores)},

    {MENU_ONLINE, "Host a Game", "Wait Here for a Player to Join", 110, 115,
     SELECT(online_menu_host)},
    {MENU_ONLINE, "Join a Game", "Join a Game Hosted Elsewhere", 110, 127,
     SELECT(online_menu_join)},

    // The six two-player games, each with the choices of its local start menu but the
    // second player, who is the one who joins.
    {MENU_HOST, "Normal Top Score", "Host Normal Top Score", 110, 115,
     SELECT(host_menu_2pn_top_score)},
    {MENU_HOST, "Normal Last Out", "Host Normal Last Out", 110, 127,
     SELECT(host_menu_2pn_last_out)},
    {MENU_HOST, "Normal Destroyer", "Host Normal Destroyer", 110, 139,
     SELECT(host_menu_2pn_destroyer)},
    {MENU_HOST, "Battle Top Score", "Host Battle Top Score", 110, 151,
     SELECT(host_menu_2pb_top_score)},
    {MENU_HOST, "Battle Last Out", "Host Battle Last Out", 110, 163,
     SELECT(host_menu_2pb_last_out)},
    {MENU_HOST, "Battle Destroyer", "Host Battle Destroyer", 110, 175,
     SELECT(host_menu_2pb_destroyer)},

    {MENU_HOST_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_HOST_START, "Host", "Wait for a Player to Join", 110, 139, SELECT(menu_host_proc)},

    {MENU_HOST_DESTROYER_START, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {MENU_HOST_DESTROYER_START, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {MENU_HOST_DESTROYER_START, "Host", "Wait for a Player to Join", 110, 163,
     SELECT(menu_host_proc)},

    {MENU_JOIN, "Address", "Type HOST or HOST:PORT, then Enter", 110, 115,
     SELECT(online_menu_join)},

    {MENU_JOYSTICK, "Joystick Toggle", "Toggle Joystick", 110, 115, menu_joystick_toggle,
     menu_joystick_toggle, nullptr},
};

#undef LEVEL_PROCS
#undef BLOCK_PROCS
#undef TIME_PROCS
#undef SELECT

// Counts the characters before the terminator, so "Play" gives 4. Written out as a loop because
// std::strlen is not guaranteed to be usable in a constant expression, which the static_assert
// below needs.
constexpr int text_length(const char *s)
{
    int n = 0;
    while (s[n])
        n++;
    return n;
}

// The table fits the records: texts within their fields, no menu above its item limit.
constexpr bool rows_fit()
{
    // Items seen so far per menu. The zero initialiser starts the tallies and is also what lets
    // the array be used in compile-time evaluation.
    int count[MENU_COUNT] = {};
    for (const MENU_ROW &row : menu_rows) {
        // Comes first because row.menu indexes count further down. Indexes 5 to 8 pass, although
        // they are meant to hold no menu.
        if (row.menu < 0 || row.menu >= MENU_COUNT)
            return false;
        // Uses >= since the terminator needs a byte too: the longest label that passes has 127
        // characters.
        if (text_length(row.label) >= MENU_LABEL_SIZE)
            return false;
        // The same rule leaves 43 characters for a help line. The longest at present, "Change
        // Audio Quality (MUST RESTART GAME)", has 40.
        if (text_length(row.help) >= MENU_HELP_SIZE)
            return false;
        // Counts the row before comparing, so the 16th item of a menu passes and a 17th fails. The
        // key-binding menu has no rows here, so its size is not covered by this check.
        if (++count[row.menu] > MENU_ITEMS)
            return false;
    }
    return true;
}
// Makes a bad row a build error. Without it add_menu_item would quietly cut the text or drop the
// item, and the mistake would show up only on screen.
static_assert(rows_fit(), "a menu row does not fit the menu records");

// The common step behind the menu entries below. It records nothing about where the player came
// from: the way back is the fixed parent set in initialize_menus, so a menu has one parent however
// it was reached.
void enter_menu(int menu)
{
    current_menu = menu;
    // Resets the highlight of the menu being entered, so it does not reopen on the item last used.
    // The menu being left keeps its own highlight.
    gm_menu[menu].selected = 0;
}

// Enters a start menu and notes which game it is for. The mode stays in gm_game_mode until another
// mode entry replaces it; backing out to a parent menu and entering a different game therefore
// overwrites the earlier choice.
void enter_mode_menu(int menu, int mode)
{
    enter_menu(menu);
    // The mode is stored in one byte, so mode values have to stay within 0..255.
    gm_game_mode = static_cast<uint8_t>(mode);
}

} // namespace

// Builds the whole table from scratch. Since each menu is emptied before its items are added, a
// second call rebuilds the menus instead of doubling their items, but it also puts the start
// level, block count and time limit back to their defaults.
void initialize_menus()
{
    // The library's own text output (the file selector) draws without a background box.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
    // Globals that the library's standard dialogs read as they draw, so they have to be set before
    // a dialog opens.
    gui_fg_color = 234;
    gui_bg_color = 238;
    // Just these three choices return to their defaults; the sound, graphics and control options
    // are left as they are.
    gm_options.start_level = gm_default_options.start_level;
    gm_options.destroyer_blocks = gm_default_options.destroyer_blocks;
    gm_options.frenzy_time = gm_default_options.frenzy_time;
    // Must run for all menus before items are added, because it empties them. The unused indexes 5
    // to 8 get the same treatment and stay empty, with the main menu as parent.
    for (int m = 0; m < MENU_COUNT; m++)
        initialize_menu(&gm_menu[m], menu_parent[m]);
    // Items are appended in row order, so a row's place among the rows of its menu becomes its
    // item index. "Exit" is the fifth main-menu row, index 4, which has to match
    // MAIN_MENU_EXIT_ITEM: a row inserted above it would make Escape on the main menu select the
    // wrong item unless that constant changes too.
    for (const MENU_ROW &row : menu_rows)
        add_menu_item(&gm_menu[row.menu], row.label, row.help, row.x, row.y, row.left, row.right,
                      row.select);
    // This menu has no rows in the table, so it is filled separately, after the loop above has
    // emptied it and set its parent.
    build_key_binding_menu(&gm_menu[MENU_KEYBOARD]);
}

// Stores two function pointers and builds nothing itself. It has to run before the engine builds
// its menus, since a null build pointer leaves the table unfilled.
void gm_register_menu_tree()
{
    gm_menu_tree.build = initialize_menus;
    gm_menu_tree.draw_panel = draw_value_panel;
}

void main_menu_play() { enter_menu(MENU_PLAY); }
void main_menu_options() { enter_menu(MENU_OPTIONS); }
void main_menu_scores() { enter_menu(MENU_SCORES); }
void options_menu_audio() { enter_menu(MENU_AUDIO); }
void options_menu_game() { enter_menu(MENU_GAME); }
void options_menu_graphics() { enter_menu(MENU_GRAPHICS); }
// Called from the "Controls" item of the options menu, and Escape from there leads back to
// Options, not to the main menu.
void main_menu_control() { enter_menu(MENU_CONTROLS); }
void control_menu_joystick() { enter_menu(MENU_JOYSTICK); }
void play_menu_1p() { enter_menu(MENU_ONE_PLAYER); }
void play_menu_2p() { enter_menu(MENU_TWO_PLAYERS); }
void play_menu_2pn() { enter_menu(MENU_NORMAL); }
void play_menu_2pb() { enter_menu(MENU_BATTLE); }
void play_menu_online() { enter_menu(MENU_ONLINE); }
// Opens an ordinary menu, unlike its neighbour "Join a Game", whose handler online_menu_join runs
// its own input loop until the player leaves the address entry.
void online_menu_host() { enter_menu(MENU_HOST); }
void scores_menu_destroyer() { enter_menu(MENU_DESTROYER_SCORES); }
void scores_menu_frenzy() { enter_menu(MENU_FRENZY_SCORES); }

// From here on each entry pairs a start menu with its mode. The two must agree, because the menu
// decides which choices are offered while gm_game_mode decides which game is meant.
void play_menu_1p_classic() { enter_mode_menu(MENU_CLASSIC_START, MODE_CLASSIC); }
void play_menu_1p_destroyer() { enter_mode_menu(MENU_DESTROYER_START, MODE_DESTROYER); }
void play_menu_1p_frenzy() { enter_mode_menu(MENU_FRENZY_START, MODE_FRENZY); }
void menu_2pn_top_score() { enter_mode_menu(MENU_NORMAL_TOP_SCORE_START, MODE_NORMAL_TOP_SCORE); }
void menu_2pn_last_out() { enter_mode_menu(MENU_NORMAL_LAST_OUT_START, MODE_NORMAL_LAST_OUT); }
void menu_2pn_destroyer() { enter_mode_menu(MENU_NORMAL_DESTROYER_START, MODE_NORMAL_DESTROYER); }
void menu_2pb_top_score() { enter_mode_menu(MENU_BATTLE_TOP_SCORE_START, MODE_BATTLE_TOP_SCORE); }
void menu_2pb_last_out() { enter_mode_menu(MENU_BATTLE_LAST_OUT_START, MODE_BATTLE_LAST_OUT); }
void menu_2pb_destroyer() { enter_mode_menu(MENU_BATTLE_DESTROYER_START, MODE_BATTLE_DESTROYER); }

// Four of the hosted games share MENU_HOST_START, so the mode set here is all that tells them
// apart. Choosing "Battle Last Out", for example, opens that menu with MODE_BATTLE_LAST_OUT, and
// menu_host_proc later copies gm_game_mode into the game it offers.
void host_menu_2pn_top_score() { enter_mode_menu(MENU_HOST_START, MODE_NORMAL_TOP_SCORE); }
void host_menu_2pn_last_out() { enter_mode_menu(MENU_HOST_START, MODE_NORMAL_LAST_OUT); }
// The two Destroyer games need a host menu of their own because it adds the "Start Blocks" item.
void host_menu_2pn_destroyer()
{
    enter_mode_menu(MENU_HOST_DESTROYER_START, MODE_NORMAL_DESTROYER);
}
void host_menu_2pb_top_score() { enter_mode_menu(MENU_HOST_START, MODE_BATTLE_TOP_SCORE); }
void host_menu_2pb_last_out() { enter_mode_menu(MENU_HOST_START, MODE_BATTLE_LAST_OUT); }
void host_menu_2pb_destroyer()
{
    enter_mode_menu(MENU_HOST_DESTROYER_START, MODE_BATTLE_DESTROYER);
}

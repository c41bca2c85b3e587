// menu_tree.cpp -- the menu table built from one table of rows: which menu each item
// belongs to, its label, help line, position and handlers; and the moves between menus.
#include "menu/menu_tree.h"

#include <allegro.h>

#include "core/game.h"
#include "menu/credits.h"
#include "menu/handlers.h"
#include "menu/key_binding.h"
#include "menu/menu.h"
#include "menu/panels.h"
#include "menu/score_screens.h"
#include "store/config.h"

namespace {

using PROC = void (*)();

// The menu Escape returns to, by menu index; 5..8 hold no menu and name the main menu.
constexpr int8_t menu_parent[MENU_COUNT] = {
    0, 0, 1, 1, 1,                    // main, options, audio, game, graphics
    0, 0, 0, 0,                       // unused
    0, 9, 10, 10, 10,                 // play, one player, Classic/Destroyer/Frenzy start
    9, 14, 15, 15, 15,                // two players, Normal, its three start menus
    14, 19, 19, 19,                   // Battle, its three start menus
    1, 0, 24, 24,                     // controls, scores, Destroyer and Frenzy scores
    23, 23,                           // keyboard, joystick
};

struct MENU_ROW {
    int8_t menu;
    const char *label;
    const char *help;
    int16_t x, y;
    PROC left, right, select;
};

#define LEVEL_PROCS menu_level_left_proc, menu_level_right_proc, nullptr
#define BLOCK_PROCS menu_blocks_left_proc, menu_blocks_right_proc, nullptr
#define TIME_PROCS menu_time_left_proc, menu_time_right_proc, nullptr
#define SELECT(proc) nullptr, nullptr, proc

// Every item of every menu but the key-binding menu, in order within each menu.
constexpr MENU_ROW menu_rows[] = {
    {0, "Play", "Play the Game", 110, 115, SELECT(main_menu_play)},
    {0, "Options", "Adjust Game Settings", 110, 127, SELECT(main_menu_options)},
    {0, "Scores", "View High Scores", 110, 139, SELECT(main_menu_scores)},
    {0, "Credits", "View Credits", 110, 151, SELECT(show_credits)},
    {0, "Exit", "Exit to Favorite OS", 110, 163, SELECT(main_menu_quit_proc)},

    {1, "Audio", "Adjust Sound Settings", 110, 115, SELECT(options_menu_audio)},
    {1, "Game", "Adjust Game Settings", 110, 127, SELECT(options_menu_game)},
    {1, "Graphics", "Adjust Graphics Settings", 110, 139, SELECT(options_menu_graphics)},
    {1, "Controls", "Adjust Control Settings", 110, 151, SELECT(main_menu_control)},
    {1, "Theme", "Load a New Theme", 110, 163, SELECT(select_theme)},

    {2, "Sound Volume", "Change Sound Volume", 110, 115,
     menu_sound_volume_left_proc, menu_sound_volume_right_proc, nullptr},
    {2, "Music Volume", "Change Music Volume", 110, 139,
     menu_music_volume_left_proc, menu_music_volume_right_proc, nullptr},
    {2, "Sound Quality", "Change Audio Quality (MUST RESTART GAME)", 110, 163,
     menu_sound_quality_left_proc, menu_sound_quality_right_proc, nullptr},
    {2, "Sound Mode", "Change Sound Mode (MUST RESTART GAME)", 110, 187,
     menu_stereo_left_proc, menu_stereo_right_proc, nullptr},

    {3, "Wild Card", "Toggle Wild Card", 110, 115,
     menu_wild_card_toggle, menu_wild_card_toggle, nullptr},
    {3, "Bomb", "Toggle Bomb", 110, 139, menu_bomb_toggle, menu_bomb_toggle, nullptr},

    {4, "Effects", "Toggle Special Effects", 110, 115,
     menu_effects_toggle, menu_effects_toggle, nullptr},
    {4, "Transitions", "Toggle Transitions", 110, 139,
     menu_transitions_toggle, menu_transitions_toggle, nullptr},
    {4, "VSync", "Toggle Vertical Synchronization", 110, 163,
     menu_vsync_toggle, menu_vsync_toggle, nullptr},
    {4, "Screen Mode", "Change Screen Mode", 110, 187,
     menu_screen_mode_left_proc, menu_screen_mode_right_proc, nullptr},

    {9, "1 Player", "Play a 1 Player Game", 110, 115, SELECT(play_menu_1p)},
    {9, "2 Players", "Play a 2 Player Game", 110, 127, SELECT(play_menu_2p)},

    {10, "Classic", "Play Classic Mode", 110, 115, SELECT(play_menu_1p_classic)},
    {10, "Destroyer", "Play Destroyer Mode", 110, 127, SELECT(play_menu_1p_destroyer)},
    {10, "Frenzy", "Play Frenzy Mode", 110, 139, SELECT(play_menu_1p_frenzy)},

    {11, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {11, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {12, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {12, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {12, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {13, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {13, "Start Time", "Change Time Limit", 110, 139, TIME_PROCS},
    {13, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {14, "Normal", "Play Normal Game", 110, 115, SELECT(play_menu_2pn)},
    {14, "Battle", "Play with Battle Elements", 110, 127, SELECT(play_menu_2pb)},

    {15, "Top Score", "Play Top Score Mode", 110, 115, SELECT(menu_2pn_top_score)},
    {15, "Last Out", "Play Last Out Mode", 110, 127, SELECT(menu_2pn_last_out)},
    {15, "Destroyer", "Play Destroyer Mode", 110, 139, SELECT(menu_2pn_destroyer)},

    {16, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {16, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {17, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {17, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {18, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {18, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {18, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {19, "Top Score", "Play Top Score Mode", 110, 115, SELECT(menu_2pb_top_score)},
    {19, "Last Out", "Play Last Out Mode", 110, 127, SELECT(menu_2pb_last_out)},
    {19, "Destroyer", "Play Destroyer Mode", 110, 139, SELECT(menu_2pb_destroyer)},

    {20, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {20, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {21, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {21, "Start", "Start Playing", 110, 139, SELECT(menu_play_proc)},

    {22, "Start Level", "Change Starting Level", 110, 115, LEVEL_PROCS},
    {22, "Start Blocks", "Choose Amount of Blocks", 110, 139, BLOCK_PROCS},
    {22, "Start", "Start Playing", 110, 163, SELECT(menu_play_proc)},

    {23, "Keyboard", "Set Up Keyboard", 110, 115, SELECT(control_menu_keyboard)},
    {23, "Joystick", "Set Joystick Options", 110, 127, SELECT(control_menu_joystick)},

    {24, "Classic", "Show Classic Scores", 110, 115, SELECT(show_scores)},
    {24, "Destroyer", "Show Destroyer Times", 110, 127, SELECT(scores_menu_destroyer)},
    {24, "Frenzy", "Show Frenzy Scores", 110, 139, SELECT(scores_menu_frenzy)},

    {25, "Blocks", "Starting Blocks", 110, 115, BLOCK_PROCS},
    {25, "View", "Show Times", 110, 139, SELECT(show_scores)},

    {26, "Time Limit", "Starting Time", 110, 115, TIME_PROCS},
    {26, "View", "Show Scores", 110, 139, SELECT(show_scores)},

    {28, "Joystick Toggle", "Toggle Joystick", 110, 115,
     menu_joystick_toggle, menu_joystick_toggle, nullptr},
};

#undef LEVEL_PROCS
#undef BLOCK_PROCS
#undef TIME_PROCS
#undef SELECT

constexpr int text_length(const char *s)
{
    int n = 0;
    while (s[n]) n++;
    return n;
}

// The table fits the records: texts within their fields, no menu above its item limit.
constexpr bool rows_fit()
{
    int count[MENU_COUNT] = {};
    for (const MENU_ROW &row : menu_rows) {
        if (row.menu < 0 || row.menu >= MENU_COUNT) return false;
        if (text_length(row.label) >= MENU_LABEL_SIZE) return false;
        if (text_length(row.help) >= MENU_HELP_SIZE) return false;
        if (++count[row.menu] > MENU_ITEMS) return false;
    }
    return true;
}
static_assert(rows_fit(), "a menu row does not fit the menu records");

void enter_menu(int menu)
{
    current_menu = menu;
    gm_menu[menu].selected = 0;
}

void enter_mode_menu(int menu, int mode)
{
    enter_menu(menu);
    gm_game_mode = static_cast<uint8_t>(mode);
}

} // namespace

void initialize_menus()
{
    // The library's own text output (the file selector) draws without a background box.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
    gui_fg_color = 234;
    gui_bg_color = 238;
    gm_options.start_level = 0;
    gm_options.destroyer_blocks = 1;
    gm_options.frenzy_time = 1;
    for (int m = 0; m < MENU_COUNT; m++)
        initialize_menu(&gm_menu[m], menu_parent[m]);
    for (const MENU_ROW &row : menu_rows)
        add_menu_item(&gm_menu[row.menu], row.label, row.help, row.x, row.y, row.left,
                      row.right, row.select);
    build_key_binding_menu(&gm_menu[MENU_KEYBOARD]);
}

void gm_register_menu_tree()
{
    gm_menu_tree.build = initialize_menus;
    gm_menu_tree.draw_panel = draw_value_panel;
}

void main_menu_play() { enter_menu(9); }
void main_menu_options() { enter_menu(1); }
void main_menu_scores() { enter_menu(24); }
void options_menu_audio() { enter_menu(2); }
void options_menu_game() { enter_menu(3); }
void options_menu_graphics() { enter_menu(4); }
void main_menu_control() { enter_menu(23); }
void control_menu_joystick() { enter_menu(28); }
void play_menu_1p() { enter_menu(10); }
void play_menu_2p() { enter_menu(14); }
void play_menu_2pn() { enter_menu(15); }
void play_menu_2pb() { enter_menu(19); }
void scores_menu_destroyer() { enter_menu(25); }
void scores_menu_frenzy() { enter_menu(26); }

void play_menu_1p_classic() { enter_mode_menu(11, 0); }
void play_menu_1p_destroyer() { enter_mode_menu(12, 1); }
void play_menu_1p_frenzy() { enter_mode_menu(13, 2); }
void menu_2pn_top_score() { enter_mode_menu(16, 3); }
void menu_2pn_last_out() { enter_mode_menu(17, 4); }
void menu_2pn_destroyer() { enter_mode_menu(18, 5); }
void menu_2pb_top_score() { enter_mode_menu(20, 6); }
void menu_2pb_last_out() { enter_mode_menu(21, 7); }
void menu_2pb_destroyer() { enter_mode_menu(22, 8); }

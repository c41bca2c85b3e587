// main.cpp -- the program's entry: its own directory, the command line, start-up, the
// front end, shutdown.
#include <allegro.h>

#include "core/game.h"
#include "menu/logo.h"
#include "menu/menu.h"
#include "menu/menu_tree.h"
#include "modes/online.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/window_identity.h"
#include "store/config.h"
#include "theme/theme.h"

// gm_icon_xpm: the window's icon, drawn by the icon generator at build time.
#include "shell/gm_icon.xpm"

namespace {

// The online game the command line asked for, before the menus: Battle Last Out at level 1.
void play_online_first()
{
    if (gm_start_online == GM_START_HOST)
        gm_online_host(GM_ONLINE_GAME{MODE_BATTLE_LAST_OUT, 0, 0, 0}, gm_command_port);
    else if (gm_start_online == GM_START_JOIN)
        gm_online_join(gm_command_host, gm_command_port);
}

} // namespace

int main(int argc, char **argv)
{
    gm_window_icon = gm_icon_xpm;
    gm_enter_program_dir(argc > 0 ? argv[0] : "");
    gm_check_args(argc, argv);
    gm_init();
    update_theme_filenames(gm_options.theme_file);
    k7_logo();
    gm_register_menu_tree();
    play_online_first();
    gm_main_menu();
    gm_exit();
    return 0;
}
END_OF_MAIN()

// main.cpp -- the program's entry: its own directory, the command line, start-up, the
// front end or a replay, shutdown.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "core/game.h"
#include "menu/logo.h"
#include "menu/menu.h"
#include "menu/menu_tree.h"
#include "modes/online.h"
#include "modes/replay_play.h"
#include "replay/replay_file.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/window_identity.h"
#include "store/config.h"
#include "theme/theme.h"

// gm_icon_xpm: the window's icon, drawn by the icon generator at build time.
#include "shell/gm_icon.xpm"

namespace {

// "--replay FILE": the file is read before any window opens, so one that is refused is said
// on standard error with exit status 1; then the replay plays in the game's window.
int play_replay_file(const std::string &path)
{
    GM_REPLAY replay;
    std::string why;
    if (!gm_read_replay(path.c_str(), &replay, &why)) {
        std::fprintf(stderr, "gemlorn: %s: this replay cannot be played: %s\n", path.c_str(),
                     why.c_str());
        return 1;
    }
    gm_init();
    update_theme_filenames(gm_options.theme_file);
    const int played = gm_play_replay(replay, &why);
    if (!played)
        allegro_message("This replay cannot be played: %s", why.c_str());
    gm_exit();
    return played ? 0 : 1;
}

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
    const std::string replay = gm_replay_argument(argc, argv);
    gm_enter_program_dir(argc > 0 ? argv[0] : "");
    gm_check_args(argc, argv);
    if (!replay.empty())
        return play_replay_file(replay);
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

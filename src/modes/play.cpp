// play.cpp -- one game of a mode: the theme, the mode's play operation, then the score
// entry or the menus.
#include "modes/play.h"

#include <allegro.h>

#include "core/game.h"
#include "gfx/playfield.h"
#include "menu/menu.h"
#include "menu/score_screens.h"
#include "modes/game_modes.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

void back_to_menus()
{
    gm_place = 0;
    reset_menus();
}

} // namespace

// The player chose the theme: a file that will not load must not end the program, so the
// message is shown, the default theme takes its place and the menus come back.
void gm_play(int mode)
{
    if (!gm_load_theme(&gm_theme, gm_options.theme_file)) {
        gm_destroy_theme(&gm_theme);
        allegro_message("Error loading theme!");
        update_theme_filenames(gm_default_options.theme_file);
        back_to_menus();
        return;
    }
    draw_prepare_background(&gm_theme, mode);
    const bool played = gm_play_mode(mode);

    gm_destroy_theme(&gm_theme);
    if (played && mode_is_one_player(gm_game[0].mode))
        high_scores(screen_buffer, &gm_game[0], &gm_scores);
    else
        back_to_menus();
}

void gm_play_demo()
{
    gm_demo = 1;
    gm_play(MODE_BATTLE_LAST_OUT);
    gm_demo = 0;
}

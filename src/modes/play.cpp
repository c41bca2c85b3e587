// play.cpp -- one game of a mode: the theme, the mode's play operation, then the score
// entry or the menus.
#include "modes/play.h"

#include <allegro.h>

#include "core/game.h"
#include "menu/menu.h"
#include "menu/score_screens.h"
#include "modes/one_player.h"
#include "modes/two_player.h"
#include "shell/data.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/theme.h"

namespace {

constexpr int (*play_operation[GM_MODE_COUNT])() = {
    play_1p_classic,          play_1p_destroyer,        play_1p_frenzy,
    play_2pn_top_score,       play_2pn_last_out,        play_2pn_destroyer,
    play_2pb_top_score,       play_2pb_last_out,        play_2pb_destroyer,
};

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
    const bool played = mode >= 0 && mode < GM_MODE_COUNT && play_operation[mode]();
    gm_destroy_theme(&gm_theme);
    if (played && mode_is_one_player(gm_game[0].mode))
        high_scores(screen_buffer, &gm_game[0], &gm_scores);
    else
        back_to_menus();
}

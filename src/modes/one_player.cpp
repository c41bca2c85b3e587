// one_player.cpp -- Classic (play until the well tops out), Destroyer (clear a number of
// blocks against the clock) and Frenzy (score before the time runs out).
#include "modes/one_player.h"

#include <allegro.h>

#include "core/game.h"
#include "gfx/transitions.h"
#include "modes/frame.h"
#include "modes/messages.h"
#include "modes/results.h"
#include "shell/display.h"
#include "store/config.h"
#include "store/scores.h"

uint8_t beat_score = 0;

namespace {

constexpr int FADE_IN_SOUND = 8;
constexpr int FADE_OUT_SOUND = 9;

// Classic ends only by topping out; Destroyer also by its win, Frenzy also by its time-up
// (which tops the player out).
bool one_player_ended(int mode)
{
    const int8_t state = gm_game[0].state;
    return state == STATE_OUT || (mode != MODE_CLASSIC && state == STATE_WON);
}

int start_one_player(int mode)
{
    int minutes = 0, seconds = 0;
    if (mode == MODE_FRENZY) {
        minutes = time_minutes_chart[gm_options.frenzy_time];
        seconds = time_seconds_chart[gm_options.frenzy_time];
    }
    if (!gm_start_players(mode, minutes, seconds))
        return 0;
    if (mode != MODE_DESTROYER)
        beat_score = 0;
    return 1;
}

// The table stores signed numbers; a score is compared with the best one unsigned.
void give_high_score_hint(int mode)
{
    if (mode == MODE_DESTROYER || beat_score)
        return;
    const int32_t best = mode == MODE_CLASSIC ? gm_scores.classic_score[0]
                                              : gm_scores.frenzy_score[gm_options.frenzy_time][0];
    if (gm_game[0].score >= static_cast<uint32_t>(best)) {
        queue_message(&gm_game[0].messages, 2, "            You got the high score");
        beat_score = 1;
    }
}

void open_one_player() { gm_open_game_screen(FADE_IN_SOUND, gef_pixelize_in); }

int play_one_player(int mode, int (*start)(), void (*open)(), void (*release)())
{
    if (!start())
        return 0;
    open();
    game_count_down();
    gm_start_timers(mode);
    while (!game_quit && !one_player_ended(mode)) {
        if (key[KEY_ESC])
            try_quit();
        give_high_score_hint(mode);
        gm_play_frame(mode);
    }
    gm_stop_timers(mode);
    game_over();
    gm_close_game_screen(FADE_OUT_SOUND, gef_pixelize_out);
    release();
    return 1;
}

} // namespace

int initialize_1p_classic() { return start_one_player(MODE_CLASSIC); }
void refresh_1p_classic() { open_one_player(); }
void exit_1p_classic() { gm_release_players(MODE_CLASSIC); }
int play_1p_classic()
{
    return play_one_player(MODE_CLASSIC, initialize_1p_classic, refresh_1p_classic, exit_1p_classic);
}

int initialize_1p_destroyer() { return start_one_player(MODE_DESTROYER); }
void refresh_1p_destroyer() { open_one_player(); }
void exit_1p_destroyer() { gm_release_players(MODE_DESTROYER); }
int play_1p_destroyer()
{
    return play_one_player(MODE_DESTROYER, initialize_1p_destroyer, refresh_1p_destroyer,
                           exit_1p_destroyer);
}

int initialize_1p_frenzy() { return start_one_player(MODE_FRENZY); }
void refresh_1p_frenzy() { open_one_player(); }
void exit_1p_frenzy() { gm_release_players(MODE_FRENZY); }
int play_1p_frenzy()
{
    return play_one_player(MODE_FRENZY, initialize_1p_frenzy, refresh_1p_frenzy, exit_1p_frenzy);
}

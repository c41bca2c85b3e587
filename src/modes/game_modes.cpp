// game_modes.cpp -- the one play loop, which plays any row of the mode table.
#include "modes/game_modes.h"

#include "core/messages.h"
#include "core/step.h"
#include "modes/frame.h"
#include "modes/results.h"
#include "display/display.h"
#include "store/config.h"
#include "store/scores.h"

uint8_t beat_score = 0;

namespace {

// Once a game, when the score reaches the best of the mode's table.
void give_high_score_hint(int mode)
{
    uint32_t best = 0;
    if (beat_score || !gm_score_to_beat(mode, &gm_scores, &best))
        return;
    if (gm_game[0].score >= best) {
        queue_message(&gm_game[0].messages, MESSAGE_SCROLL, "            You got the high score");
        beat_score = 1;
    }
}

} // namespace

int gm_start_mode(int mode)
{
    int minutes = 0, seconds = 0;
    const int limit = gm_options.frenzy_time;
    if (gm_modes[mode].counts_down && limit >= 0 && limit < 10) {
        minutes = time_minutes_chart[limit];
        seconds = time_seconds_chart[limit];
    }
    if (!gm_start_players(mode, minutes, seconds))
        return 0;
    beat_score = 0;
    return 1;
}

void gm_open_mode(int mode) { gm_open_game_screen(gm_modes[mode].open_sound, gm_modes[mode].open); }

int gm_play_mode(int mode)
{
    if (mode < 0 || mode >= GM_MODE_COUNT || !gm_start_mode(mode))
        return 0;
    const GM_MODE_ROW &row = gm_modes[mode];
    gm_open_mode(mode);
    game_count_down();
    gm_start_timers(mode);
    while (!game_quit && !core_game_ended(mode, &gm_game[0], &gm_game[1])) {
        if (key[KEY_ESC] || gm_close_requested())
            try_quit();
        give_high_score_hint(mode);
        gm_play_frame(mode);
    }
    gm_stop_timers(mode);
    game_over();
    gm_close_game_screen(row.close_sound, row.close);
    gm_release_players(mode);
    return 1;
}

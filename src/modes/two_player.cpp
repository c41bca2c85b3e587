// two_player.cpp -- the six two-player games side by side. They differ only in the mode
// number, which picks the rules (battle or not), the end test and the Destroyer target.
#include "modes/two_player.h"

#include <allegro.h>

#include "core/game.h"
#include "gfx/transitions.h"
#include "modes/frame.h"
#include "modes/results.h"
#include "shell/display.h"

namespace {

// Runs a two-player game from start to release through one shared loop; the public functions below
// only bind a mode number to it. Starting fills the two game records, the loop steps them through
// gm_play_frame, and the end test reads their states back from gm_game. The opening, count-down
// and timers come before the first frame, and the result is shown before the records are released.
constexpr int SWOOSH_SOUND = 3;

// Top Score plays on until both are out; Last Out stops at the first one out; Destroyer
// stops at the first win, or when both are out.
bool two_player_running(int mode)
{
    // Both states are read afresh on each call, so a player who goes out during a frame is seen at
    // the next loop test.
    const bool out1 = gm_game[0].state == STATE_OUT, out2 = gm_game[1].state == STATE_OUT;
    if (mode_is_last_out(mode))
        return !out1 && !out2;
    // With one player out and the other still clearing, play goes on: the survivor can still win,
    // and the game ends on that win or once both are out.
    if (mode_is_destroyer(mode))
        return !(out1 && out2) && gm_game[0].state != STATE_WON && gm_game[1].state != STATE_WON;
    return !(out1 && out2);
}

int start_two_player(int mode) { return gm_start_players(mode, 0, 0); }

void open_two_player() { gm_open_game_screen(SWOOSH_SOUND, gef_split_in_vertical); }

// The mode's own start, opening and release are passed in, so this one order of calls serves them
// all.
int play_two_player(int mode, int (*start)(), void (*open)(), void (*release)())
{
    // A failed start returns before anything is drawn or timed, and release is not called because
    // the start has then left nothing allocated.
    if (!start())
        return 0;
    open();
    game_count_down();
    gm_start_timers(mode);
    while (!game_quit && two_player_running(mode)) {
        if (key[KEY_ESC])
            try_quit();
        gm_play_frame(mode);
    }
    gm_stop_timers(mode);
    // Needs the records still in place, since the result messages and the end screen read gm_game;
    // after a quit it returns at once and the closing transition follows directly.
    game_over();
    gm_close_game_screen(SWOOSH_SOUND, gef_split_out_vertical);
    release();
    return 1;
}

} // namespace

int initialize_2pn_top_score() { return start_two_player(MODE_NORMAL_TOP_SCORE); }
void refresh_2pn_top_score() { open_two_player(); }
void exit_2pn_top_score() { gm_release_players(MODE_NORMAL_TOP_SCORE); }
int play_2pn_top_score()
{
    return play_two_player(MODE_NORMAL_TOP_SCORE, initialize_2pn_top_score, refresh_2pn_top_score, exit_2pn_top_score);
}

int initialize_2pn_last_out() { return start_two_player(MODE_NORMAL_LAST_OUT); }
void refresh_2pn_last_out() { open_two_player(); }
void exit_2pn_last_out() { gm_release_players(MODE_NORMAL_LAST_OUT); }
int play_2pn_last_out()
{
    return play_two_player(MODE_NORMAL_LAST_OUT, initialize_2pn_last_out, refresh_2pn_last_out, exit_2pn_last_out);
}

int initialize_2pn_destroyer() { return start_two_player(MODE_NORMAL_DESTROYER); }
void refresh_2pn_destroyer() { open_two_player(); }
void exit_2pn_destroyer() { gm_release_players(MODE_NORMAL_DESTROYER); }
int play_2pn_destroyer()
{
    return play_two_player(MODE_NORMAL_DESTROYER, initialize_2pn_destroyer, refresh_2pn_destroyer, exit_2pn_destroyer);
}

int initialize_2pb_top_score() { return start_two_player(MODE_BATTLE_TOP_SCORE); }
void refresh_2pb_top_score() { open_two_player(); }
void exit_2pb_top_score() { gm_release_players(MODE_BATTLE_TOP_SCORE); }
int play_2pb_top_score()
{
    return play_two_player(MODE_BATTLE_TOP_SCORE, initialize_2pb_top_score, refresh_2pb_top_score, exit_2pb_top_score);
}

int initialize_2pb_last_out() { return start_two_player(MODE_BATTLE_LAST_OUT); }
void refresh_2pb_last_out() { open_two_player(); }
void exit_2pb_last_out() { gm_release_players(MODE_BATTLE_LAST_OUT); }
int play_2pb_last_out()
{
    return play_two_player(MODE_BATTLE_LAST_OUT, initialize_2pb_last_out, refresh_2pb_last_out, exit_2pb_last_out);
}

int initialize_2pb_destroyer() { return start_two_player(MODE_BATTLE_DESTROYER); }
void refresh_2pb_destroyer() { open_two_player(); }
void exit_2pb_destroyer() { gm_release_players(MODE_BATTLE_DESTROYER); }
int play_2pb_destroyer()
{
    return play_two_player(MODE_BATTLE_DESTROYER, initialize_2pb_destroyer, refresh_2pb_destroyer, exit_2pb_destroyer);
}

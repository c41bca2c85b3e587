// result.cpp -- a finished one-player game's result and the place it takes in its table, and
// the winner of a two-player game.
#include "core/result.h"

#include "core/clock.h"
#include "core/game.h"

static_assert(int{SCORED_CLASSIC} == int{MODE_CLASSIC} &&
                  int{SCORED_DESTROYER} == int{MODE_DESTROYER} &&
                  int{SCORED_FRENZY} == int{MODE_FRENZY},
              "the score tables and the rules number the one-player modes alike");

GM_RESULT core_game_result(const GM_GAME *game)
{
    return {game->mode, game->score, gm_clock[0], gm_clock[1]};
}

// The time of a Destroyer game that was quit or topped out is no time to beat.
int core_entry_place(const GM_GAME *game, GM_SCORES *sp, bool quit)
{
    if (game->mode == MODE_DESTROYER && (quit || game->state == STATE_OUT))
        return SCORE_NO_PLACE;
    return gm_place_score(core_game_result(game), sp);
}

int core_winner(int mode, const GM_GAME *p1, const GM_GAME *p2)
{
    if (mode_is_last_out(mode))
        return p2->state == STATE_OUT ? 0 : p1->state == STATE_OUT ? 1 : WINNER_NONE;
    if (mode_is_destroyer(mode))
        return p1->state == STATE_WON ? 0 : p2->state == STATE_WON ? 1 : WINNER_NONE;
    return p1->score > p2->score ? 0 : p1->score < p2->score ? 1 : WINNER_TIE;
}

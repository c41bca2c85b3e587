// results.cpp -- the result messages of a finished game and the end screen's wait.
#include "modes/results.h"

#include <allegro.h>

#include "bitmap/font.h"
#include "core/game.h"
#include "core/runs.h"
#include "core/step.h"
#include "display/display.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "modes/frame.h"
#include "modes/joystick.h"
#include "modes/messages.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/theme.h"

namespace {

constexpr int END_PATTERN = 32; // the end screen switches music patterns only for a module this long
constexpr int NOT_PLACED = SCORE_NO_PLACE;
constexpr const char *MARGIN = "            "; // every result scrolls in from the right

// The texts of the one-player results; Frenzy's last one has no full stop.
struct PLACE_TEXTS {
    const char *best;
    const char *ranked;
    const char *try_again;
};
constexpr PLACE_TEXTS score_texts = {"Congratulations, you have the best score.",
                                     "You are ranked number %d on the highest scores.",
                                     "Try for 1st."};
constexpr PLACE_TEXTS frenzy_texts = {"Congratulations, you have the best score.",
                                      "You are ranked number %d on the highest scores.",
                                      "Try for 1st"};
constexpr PLACE_TEXTS time_texts = {"Congratulations, you have the best time.",
                                    "You are ranked number %d on the best times.", "Try for 1st."};

MESSAGE_LIST *list_of(int player) { return &gm_game[player].messages; }

void queue_text(int player, const char *text) { queue_message(list_of(player), 2, "%s%s", MARGIN, text); }

void queue_place(int place, const PLACE_TEXTS &texts)
{
    if (place == 0) {
        queue_text(0, texts.best);
        return;
    }
    if (place < NOT_PLACED) {
        char ranked[MESSAGE_LENGTH];
        uszprintf(ranked, sizeof ranked, texts.ranked, place + 1);
        queue_text(0, ranked);
    }
    queue_text(0, texts.try_again);
}

void queue_score_result(int place, const PLACE_TEXTS &texts)
{
    queue_message(list_of(0), 2, "%sFinal Score - %d", MARGIN, static_cast<int>(gm_game[0].score));
    queue_place(place, texts);
}

constexpr int TIE = -1;
constexpr int NO_WINNER = -2; // a Destroyer game in which both topped out

// winner: 0 or 1, or TIE.
void queue_winner(int winner)
{
    if (winner == TIE) {
        queue_text(1, "You are tied.");
        queue_text(0, "You are tied.");
        return;
    }
    char text[MESSAGE_LENGTH];
    uszprintf(text, sizeof text, "Congratulations player %d, you are the winner.", winner + 1);
    queue_text(winner, text);
    queue_text(1 - winner, "You lose.");
}

// Player 1 is asked first, so a player 1 who won in the same frame as player 2 is the
// winner. Scores are unsigned, as they are compared.
int two_player_winner(int mode)
{
    const GM_GAME &p1 = gm_game[0], &p2 = gm_game[1];
    if (mode_is_last_out(mode))
        return p2.state == STATE_OUT ? 0 : p1.state == STATE_OUT ? 1 : NO_WINNER;
    if (mode_is_destroyer(mode))
        return p1.state == STATE_WON ? 0 : p2.state == STATE_WON ? 1 : NO_WINNER;
    return p1.score > p2.score ? 0 : p1.score < p2.score ? 1 : TIE;
}

// The place player 1's one-player game earns in its table, by its score or, in
// Destroyer, by the time on the clock.
int place_of_player_one()
{
    const GM_RESULT result{gm_game[0].mode, gm_game[0].score, gm_clock[0], gm_clock[1]};
    return gm_place_score(result, &gm_scores);
}

bool wait_over() { return key[KEY_ESC] || key[KEY_SPACE] || key[KEY_ENTER] || zel_joy_button(0, 0); }

// Nothing falls or moves, but a combo that was flashing finishes and the previews' wild
// cards keep turning.
void draw_end_frame()
{
    const int players = gm_player_count(gm_game[0].mode);
    zel_joy_poll();
    for (int p = 0; p < players; p++)
        handle_message_list(list_of(p));
    if (gm_options.effects)
        move_effect_blocks(&gm_theme, &gm_effects_blocks);
    draw_bg();
    for (int p = 0; p < players; p++) {
        core_handle_wild_card(&gm_game[p]);
        draw_game(&gm_game[p], &gm_theme, gm_clock);
    }
    zel_printf(gm_theme.canvas, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y, " GAME OVER ");
    if (gm_options.effects)
        draw_effect_blocks(&gm_theme, &gm_effects_blocks);
    gm_vsync();
    gm_screen_blit(gm_theme.canvas);
}

} // namespace

void queue_result_messages(int place)
{
    const int mode = gm_game[0].mode;
    if (mode == MODE_CLASSIC) {
        queue_score_result(place, score_texts);
    } else if (mode == MODE_FRENZY) {
        queue_score_result(place, frenzy_texts);
    } else if (mode == MODE_DESTROYER) {
        // A Destroyer game that topped out has no result to tell.
        if (gm_game[0].state == STATE_WON)
            queue_place(place, time_texts);
    } else {
        const int winner = two_player_winner(mode);
        if (winner != NO_WINNER)
            queue_winner(winner);
    }
}

void game_over()
{
    if (game_quit)
        return;
    if (k7ss_num_patterns > END_PATTERN - 1)
        k7ss_set_music_pattern(END_PATTERN);
    queue_result_messages(mode_is_one_player(gm_game[0].mode) ? place_of_player_one() : NOT_PLACED);
    while (!wait_over())
        draw_end_frame();
}

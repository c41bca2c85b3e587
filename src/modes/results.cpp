// results.cpp -- the result messages of a finished game and the end screen's wait.
#include "modes/results.h"

#include <allegro.h>

#include "bitmap/font.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/result.h"
#include "core/runs.h"
#include "display/display.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "gfx/well_overlays.h"
#include "modes/frame.h"
#include "modes/joystick.h"
#include "modes/mode_table.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/theme.h"

namespace {

constexpr int END_PATTERN =
    32; // the end screen switches music patterns only for a module this long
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

void queue_text(int player, const char *text)
{
    queue_message(list_of(player), MESSAGE_SCROLL, "%s%s", MARGIN, text);
}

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
    queue_message(list_of(0), MESSAGE_SCROLL, "%sFinal Score - %d", MARGIN,
                  static_cast<int>(gm_game[0].score));
    queue_place(place, texts);
}

// winner: 0 or 1, or WINNER_TIE.
void queue_winner(int winner)
{
    if (winner == WINNER_TIE) {
        queue_text(1, "You are tied.");
        queue_text(0, "You are tied.");
        return;
    }
    char text[MESSAGE_LENGTH];
    uszprintf(text, sizeof text, "Congratulations player %d, you are the winner.", winner + 1);
    queue_text(winner, text);
    queue_text(1 - winner, "You lose.");
}

// The place player 1's one-player game earns in its table, as the score entry will give it.
int place_of_player_one() { return core_entry_place(&gm_game[0], &gm_scores, false); }

// The lines every card ends with: what the player made of the game.
void card_counts(GM_RESULT_CARD *card, const GM_GAME &g)
{
    draw_card_line(card, "Score %05d", static_cast<int>(g.score));
    draw_card_line(card, "Blocks %04d", static_cast<int>(g.blocks_cleared));
    draw_card_line(card, "Combo x%d", static_cast<int>(g.longest_combo));
}

// The place line of a one-player game that entered its table.
void card_place(GM_RESULT_CARD *card, int place)
{
    if (place == 0)
        draw_card_line(card, "New record!");
    else if (place < NOT_PLACED)
        draw_card_line(card, "Place %d", place + 1);
}

bool clock_ran_out() { return gm_clock[0] == 0 && gm_clock[1] == 0; }

// The close button at the end screen goes on as a key does; the menus then leave.
bool wait_over()
{
    return key[KEY_ESC] || key[KEY_SPACE] || key[KEY_ENTER] || zel_joy_button(0, 0) ||
           gm_close_pending();
}

// Nothing falls or moves, but a combo that was flashing finishes and the previews' wild
// cards keep turning.
void draw_end_frame(const GM_RESULT_CARD *cards)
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
        draw_result_card(&gm_game[p], &gm_theme, &cards[p]);
    }
    zel_printf(gm_theme.canvas, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y,
               " GAME OVER ");
    if (gm_options.effects)
        draw_effect_blocks(&gm_theme, &gm_effects_blocks);
    // Paced whatever the vsync setting, as every screen that waits is; once the blocks have
    // flown and the messages stand, most frames show nothing new and are not presented.
    gm_wait_retrace();
    gm_present_changed(gm_theme.canvas);
}

} // namespace

void queue_result_messages(int place)
{
    const int mode = gm_game[0].mode;
    if (mode >= GM_MODE_COUNT)
        return;
    switch (gm_modes[mode].result) {
    case RESULT_SCORE: queue_score_result(place, score_texts); break;
    case RESULT_FRENZY_SCORE: queue_score_result(place, frenzy_texts); break;
    case RESULT_TIME:
        // A Destroyer game that topped out has no result to tell.
        if (gm_game[0].state == STATE_WON)
            queue_place(place, time_texts);
        break;
    case RESULT_WINNER: {
        const int winner = core_winner(mode, &gm_game[0], &gm_game[1]);
        if (winner != WINNER_NONE)
            queue_winner(winner);
        break;
    }
    }
}

void gm_result_cards(int place, GM_RESULT_CARD cards[2])
{
    cards[0].count = cards[1].count = 0;
    const int mode = gm_game[0].mode;
    if (mode >= GM_MODE_COUNT)
        return;
    const GM_GAME &g = gm_game[0];
    switch (gm_modes[mode].result) {
    case RESULT_SCORE:
    case RESULT_FRENZY_SCORE:
        draw_card_line(&cards[0],
                       mode == MODE_FRENZY && clock_ran_out() ? "Time up!" : "Game over");
        card_counts(&cards[0], g);
        card_place(&cards[0], place);
        return;
    case RESULT_TIME:
        if (g.state == STATE_WON) {
            draw_card_line(&cards[0], "Cleared!");
            draw_card_line(&cards[0], "Time %02d:%02d", static_cast<int>(gm_clock[0]),
                           static_cast<int>(gm_clock[1]));
        } else {
            draw_card_line(&cards[0], "Game over");
        }
        card_counts(&cards[0], g);
        if (g.state == STATE_WON)
            card_place(&cards[0], place);
        return;
    case RESULT_WINNER: {
        const int winner = core_winner(mode, &gm_game[0], &gm_game[1]);
        for (int p = 0; p < 2; p++) {
            GM_RESULT_CARD *card = &cards[p];
            draw_card_line(card, "Player %d", p + 1);
            draw_card_line(card, "%s",
                           winner == WINNER_TIE    ? "Tied"
                           : winner == WINNER_NONE ? "Game over"
                           : winner == p           ? "Wins!"
                                                   : "Loses");
            card_counts(card, gm_game[p]);
        }
        return;
    }
    }
}

void game_over()
{
    if (game_quit)
        return;
    gm_game_over(mode_is_one_player(gm_game[0].mode) ? place_of_player_one() : NOT_PLACED, nullptr);
}

uint32_t gm_game_over(int place, bool (*done)(uint32_t frames))
{
    if (game_quit)
        return 0;
    if (k7ss_num_patterns > END_PATTERN - 1)
        k7ss_set_music_pattern(END_PATTERN);
    queue_result_messages(place);
    GM_RESULT_CARD cards[2];
    gm_result_cards(place, cards);
    uint32_t frames = 0;
    while (done ? !done(frames) : !wait_over()) {
        draw_end_frame(cards);
        frames++;
    }
    return frames;
}

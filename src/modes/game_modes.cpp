// game_modes.cpp -- the one play loop, which plays any row of the mode table.
#include "modes/game_modes.h"

#include <ctime>

#include "ai/ai_player.h"
#include "bitmap/font.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/result.h"
#include "core/step.h"
#include "display/display.h"
#include "modes/frame.h"
#include "modes/results.h"
#include "replay/recorder.h"
#include "store/config.h"
#include "store/extra_settings.h"
#include "store/scores.h"
#include "theme/theme.h"

uint8_t beat_score = 0;
uint8_t gm_demo = 0;
uint32_t (*gm_game_seed)() = nullptr;

namespace {

constexpr int DEMO_LEVEL = AI_HARD;
constexpr int DEMO_TEXT_X = 4, DEMO_TEXT_Y = 2; // "Demo" in the top left corner, clear of the clock

// Who is at each side's keys: in the demo the computer at both, else player 2 as chosen.
void choose_players(int mode)
{
    const int p2 = gm_extra.player2 - PLAYER2_EASY + AI_EASY;
    ai_set_player(0, gm_demo ? DEMO_LEVEL : AI_NOBODY);
    ai_set_player(1, gm_demo ? DEMO_LEVEL : mode_is_one_player(mode) ? AI_NOBODY : p2);
    ai_start_game(static_cast<uint32_t>(std::time(nullptr)));
}

bool any_key_down()
{
    if (keypressed())
        return true;
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return true;
    return false;
}

// The demo's frame wait: "Demo" over the finished frame, then the wait of the setting.
void draw_demo_label()
{
    zel_textout(gm_theme.canvas, &gm_theme.font, DEMO_TEXT_X, DEMO_TEXT_Y, "Demo");
}

// From the clock of the wall, to the nanosecond, so two games started in one second differ.
uint32_t seed_from_time()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(now.tv_sec) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec);
}

// The place the game's end tells and the recording keeps.
int place_of_game(int mode)
{
    return mode_is_one_player(mode) ? core_entry_place(&gm_game[0], &gm_scores, game_quit != 0)
                                    : SCORE_NO_PLACE;
}

} // namespace

// Once a game, when the score reaches the best of the mode's table.
void gm_give_high_score_hint(int mode)
{
    uint32_t best = 0;
    if (beat_score || !gm_score_to_beat(mode, &gm_scores, &best))
        return;
    if (gm_game[0].score >= best) {
        queue_message(&gm_game[0].messages, MESSAGE_SCROLL, "            You got the high score");
        beat_score = 1;
    }
}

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

// The generator is seeded once, before the players' first stacks are drawn; the seed, the
// settings and every frame's inputs are recorded, so the game can be played again.
int gm_play_mode(int mode)
{
    if (mode < 0 || mode >= GM_MODE_COUNT)
        return 0;
    const uint32_t seed = gm_game_seed ? gm_game_seed() : seed_from_time();
    zel_seed(seed);
    if (!gm_start_mode(mode))
        return 0;
    const GM_MODE_ROW &row = gm_modes[mode];
    gm_record_abandon();
    if (!gm_demo)
        gm_record_start(gm_replay_header(mode, seed, gm_game_rate, gm_options.theme_file));
    choose_players(mode);
    gm_open_mode(mode);
    // The demo goes straight to play, so that a key can end it from the first frame.
    if (!gm_demo)
        game_count_down();
    gm_start_timers(mode);
    gm_play_frame_overlay = gm_demo ? draw_demo_label : nullptr;
    while (!game_quit && !core_game_ended(mode, &gm_game[0], &gm_game[1])) {
        if (gm_demo && any_key_down()) {
            game_quit = 1;
            break;
        }
        if (key[KEY_ESC] || gm_close_requested()) {
            const uint32_t frames = try_quit();
            gm_record_prompt(frames, game_quit != 0);
        }
        gm_give_high_score_hint(mode);
        const GM_FRAME_INPUT played = gm_play_frame(mode, nullptr);
        gm_record_frame(played.held);
    }
    gm_play_frame_overlay = nullptr;
    gm_stop_timers(mode);
    if (!gm_demo) {
        const int place = place_of_game(mode);
        gm_record_finish(gm_game_over(place, nullptr), place);
    }
    gm_close_game_screen(row.close_sound, row.close);
    gm_release_players(mode);
    ai_set_player(0, AI_NOBODY);
    ai_set_player(1, AI_NOBODY);
    return 1;
}

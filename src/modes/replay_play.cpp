// replay_play.cpp -- a replay played again: its settings put in force for the while, its
// course walked frame by frame, checked against every check value it holds, in the window
// or by the rules alone.
#include "modes/replay_play.h"

#include <allegro.h>

#include <cstdio>

#include "ai/ai_player.h"
#include "core/check.h"
#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/random.h"
#include "core/step.h"
#include "display/display.h"
#include "gfx/playfield.h"
#include "modes/frame.h"
#include "modes/game_modes.h"
#include "modes/results.h"
#include "replay/replay_file.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/theme.h"

namespace {

constexpr int FAST_FRAMES = 4; // frames played per frame shown while Right is held

// What a replay's settings replace while it plays: the settings that change play and the
// best of the mode's table, which the hint and the playfield show.
struct KEPT {
    GM_OPTIONS options;
    int32_t classic_best;
    int32_t frenzy_best;
    uint8_t best_minutes, best_seconds;
};

KEPT put_in_force(const GM_REPLAY_HEADER &h)
{
    const int t = h.frenzy_time % 10, b = h.destroyer_blocks % 10;
    KEPT kept{gm_options, gm_scores.classic_score[0], gm_scores.frenzy_score[t][0],
              gm_scores.destroyer_minutes[b][0], gm_scores.destroyer_seconds[b][0]};
    gm_options.start_level = h.start_level;
    gm_options.destroyer_blocks = h.destroyer_blocks;
    gm_options.frenzy_time = h.frenzy_time;
    gm_options.wild_card = h.wild_card;
    gm_options.bomb = h.bomb;
    if (h.mode == MODE_CLASSIC)
        gm_scores.classic_score[0] = static_cast<int32_t>(h.score_to_beat);
    if (h.mode == MODE_FRENZY)
        gm_scores.frenzy_score[t][0] = static_cast<int32_t>(h.score_to_beat);
    if (h.mode == MODE_DESTROYER) {
        gm_scores.destroyer_minutes[b][0] = h.best_minutes;
        gm_scores.destroyer_seconds[b][0] = h.best_seconds;
    }
    return kept;
}

void give_back(const GM_REPLAY_HEADER &h, const KEPT &kept)
{
    const int t = h.frenzy_time % 10, b = h.destroyer_blocks % 10;
    gm_options = kept.options;
    gm_scores.classic_score[0] = kept.classic_best;
    gm_scores.frenzy_score[t][0] = kept.frenzy_best;
    gm_scores.destroyer_minutes[b][0] = kept.best_minutes;
    gm_scores.destroyer_seconds[b][0] = kept.best_seconds;
}

// The clock a game of the mode starts at: the time limit when it counts down.
void start_clock(const GM_REPLAY_HEADER &h, int *minutes, int *seconds)
{
    *minutes = *seconds = 0;
    if (h.mode == MODE_FRENZY) {
        *minutes = time_minutes_chart[h.frenzy_time % 10];
        *seconds = time_seconds_chart[h.frenzy_time % 10];
    }
}

GM_REPLAY_VERIFY went_otherwise(uint32_t frame, const char *what)
{
    GM_REPLAY_VERIFY v{};
    v.ok = false;
    v.bad_frame = frame;
    v.why = what;
    return v;
}

// How one walk of a course plays its frames and prompts: by the rules alone, or shown.
struct WALK {
    // Plays one frame; false when the viewer left.
    bool (*frame)(int mode, const GM_FRAME_INPUT &in);
    void (*prompt)(uint32_t frames, bool quit);
};

// Walks the course of the replay from a started game to its last frame, as the play loop
// went: a prompt or a frame only while the game goes on (the frame of the iteration a prompt
// ended with Y is still played), a check value after every 60th frame. Stops at the first
// difference; *left tells that the viewer left.
GM_REPLAY_VERIFY walk_course(const GM_REPLAY &r, const WALK &walk, bool *left)
{
    const int mode = r.header.mode;
    uint32_t frames = 0;
    bool in_iteration = false; // a prompt opened the iteration its frame belongs to
    *left = false;
    auto going_on = [&] { return !game_quit && !core_game_ended(mode, &gm_game[0], &gm_game[1]); };
    for (const GM_REPLAY_EVENT &e : r.events) {
        switch (e.kind) {
        case GM_REPLAY_FRAMES:
            for (uint32_t i = 0; i < e.count; i++) {
                if (!in_iteration && !going_on())
                    return went_otherwise(frames, "the game ended before its replay did");
                in_iteration = false;
                if (!walk.frame(mode, GM_FRAME_INPUT{{e.held[0], e.held[1]}})) {
                    *left = true;
                    return GM_REPLAY_VERIFY{true, frames, {0, 0}, 0, ""};
                }
                frames++;
            }
            break;
        case GM_REPLAY_CHECK:
            if (core_game_check(mode, &gm_field) != e.count)
                return went_otherwise(frames, "its check value differs");
            break;
        case GM_REPLAY_PROMPT:
            if (in_iteration || !going_on())
                return went_otherwise(frames, "the game ended before its replay did");
            walk.prompt(e.count, e.quit != 0);
            in_iteration = true;
            break;
        }
    }
    if (going_on())
        return went_otherwise(frames, "the replay ended before its game did");
    return GM_REPLAY_VERIFY{true, frames, {0, 0}, 0, ""};
}

// The results after the end screen, against the recorded ones.
GM_REPLAY_VERIFY compare_results(const GM_REPLAY &r, uint32_t frames)
{
    const GM_REPLAY_RESULT &res = r.result;
    GM_REPLAY_VERIFY v{true, frames, {gm_game[0].score, 0}, 0, ""};
    if (gm_replay_players(r.header) == 2)
        v.scores[1] = gm_game[1].score;
    bool same = v.scores[0] == res.score[0] && v.scores[1] == res.score[1] &&
                gm_clock[0] == res.minutes && gm_clock[1] == res.seconds &&
                gm_game[0].state == res.state[0] &&
                (gm_replay_players(r.header) == 1 || gm_game[1].state == res.state[1]);
    if (!same)
        return went_otherwise(frames + res.end_frames, "its results differ");
    if (core_game_check(r.header.mode, &gm_field) != res.check)
        return went_otherwise(frames + res.end_frames, "its check value differs at its end");
    return v;
}

bool rules_frame(int mode, const GM_FRAME_INPUT &in)
{
    gm_play_rules_frame(mode, in);
    return true;
}

void rules_prompt(uint32_t frames, bool quit) { gm_replay_prompt(frames, quit, false); }

// The viewer's keys while a replay is shown.
struct VIEWER {
    bool paused;
    bool space_was_down;
};
VIEWER viewer;

bool viewer_leaves() { return key[KEY_ESC] || gm_close_requested(); }

// Space pauses and goes on, once per press.
void read_pause()
{
    const bool down = key[KEY_SPACE] != 0;
    if (down && !viewer.space_was_down)
        viewer.paused = !viewer.paused;
    viewer.space_was_down = down;
}

// Paused, the last frame stays on screen and nothing moves.
bool wait_while_paused()
{
    read_pause();
    while (viewer.paused) {
        if (viewer_leaves())
            return false;
        gm_wait_retrace();
        gm_screen_blit(gm_theme.canvas);
        read_pause();
    }
    return !viewer_leaves();
}

int fast_frames_left = 0; // frames still to play unseen before the next shown one

bool shown_frame(int mode, const GM_FRAME_INPUT &in)
{
    if (fast_frames_left == 0) {
        if (!wait_while_paused())
            return false;
        fast_frames_left = key[KEY_RIGHT] ? FAST_FRAMES - 1 : 0;
        gm_give_high_score_hint(mode);
        if (fast_frames_left == 0) {
            gm_play_frame(mode, &in);
            return true;
        }
        gm_play_frame_unshown(mode, in);
        return true;
    }
    gm_give_high_score_hint(mode);
    if (--fast_frames_left == 0)
        gm_play_frame(mode, &in);
    else
        gm_play_frame_unshown(mode, in);
    return true;
}

void shown_prompt(uint32_t frames, bool quit)
{
    fast_frames_left = 0;
    gm_replay_prompt(frames, quit, true);
}

uint32_t end_frames_wanted = 0;
bool end_screen_done(uint32_t frames) { return frames >= end_frames_wanted || viewer_leaves(); }

} // namespace

GM_REPLAY_VERIFY gm_verify_replay(const GM_REPLAY &r)
{
    const GM_REPLAY_HEADER &h = r.header;
    const KEPT kept = put_in_force(h);
    gm_field = GM_FIELD{h.well_w, h.well_h, nullptr, nullptr, nullptr, nullptr,
                        nullptr,  nullptr,  nullptr, nullptr, nullptr, nullptr};
    gm_game_rate = h.frame_rate;
    zel_seed(h.seed);
    int minutes, seconds;
    start_clock(h, &minutes, &seconds);
    GM_REPLAY_VERIFY v;
    if (!gm_start_rules(h.mode, minutes, seconds)) {
        v = went_otherwise(0, "there is no room for its wells");
    } else {
        gm_start_timers(h.mode);
        bool left = false;
        v = walk_course(r, WALK{rules_frame, rules_prompt}, &left);
        gm_stop_timers(h.mode);
        if (v.ok && !game_quit)
            for (uint32_t i = 0; i < r.result.end_frames; i++)
                gm_end_rules_frame(h.mode);
        if (v.ok)
            v = compare_results(r, v.frames);
        gm_release_players(h.mode);
    }
    give_back(h, kept);
    return v;
}

int gm_watch_replay(const GM_REPLAY &r, std::string *why)
{
    const GM_REPLAY_HEADER &h = r.header;
    if (gm_theme.well_w != h.well_w || gm_theme.well_h != h.well_h) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "it was played in a well of %d x %d, and the theme's is %d x %d", h.well_w,
                      h.well_h, gm_theme.well_w, gm_theme.well_h);
        *why = text;
        return 0;
    }
    const KEPT kept = put_in_force(h);
    zel_seed(h.seed);
    if (!gm_start_mode(h.mode)) {
        give_back(h, kept);
        *why = "there is no room for its wells";
        return 0;
    }
    gm_game_rate = h.frame_rate;
    ai_set_player(0, AI_NOBODY);
    ai_set_player(1, AI_NOBODY);
    viewer = VIEWER{false, key[KEY_SPACE] != 0};
    fast_frames_left = 0;
    gm_open_mode(h.mode);
    game_count_down();
    gm_start_timers(h.mode);
    bool left = false;
    GM_REPLAY_VERIFY v = walk_course(r, WALK{shown_frame, shown_prompt}, &left);
    gm_stop_timers(h.mode);
    if (v.ok && !left) {
        end_frames_wanted = r.result.end_frames;
        gm_game_over(r.result.place, end_screen_done);
    }
    const GM_MODE_ROW &row = gm_modes[h.mode];
    gm_close_game_screen(row.close_sound, row.close);
    gm_release_players(h.mode);
    give_back(h, kept);
    if (!v.ok) {
        char text[160];
        std::snprintf(text, sizeof text, "after frame %u, %s", v.bad_frame, v.why.c_str());
        *why = text;
        return 0;
    }
    return 1;
}

int gm_play_replay(const GM_REPLAY &r, std::string *why)
{
    const char *tried[2] = {r.header.theme.c_str(), gm_options.theme_file};
    bool loaded = false;
    for (const char *path : tried) {
        if (!path[0])
            continue;
        if (gm_load_theme(&gm_theme, path) && gm_theme.well_w == r.header.well_w &&
            gm_theme.well_h == r.header.well_h) {
            update_theme_filenames(path);
            loaded = true;
            break;
        }
        gm_destroy_theme(&gm_theme);
    }
    if (!loaded) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "it was played on a theme with a well of %d x %d: choose such a theme",
                      r.header.well_w, r.header.well_h);
        *why = text;
        return 0;
    }
    draw_prepare_background(&gm_theme, r.header.mode);
    const int played = gm_watch_replay(r, why);
    gm_destroy_theme(&gm_theme);
    update_theme_filenames(gm_options.theme_file);
    return played;
}

// play_probe.cpp -- plays games of every mode in a real window, with the library's timers
// and sound mixer running, and drives them through the library's key array from the frames
// they present (or leaves the keys to real X events). It checks what the games show: the
// count-down, the quit prompt, every mode's end and results, the two players' order, a
// start that cannot get its wells, and a theme that will not load.
// Usage: play_probe DIR SCENARIO. Prints "ok SCENARIO" and exits 0, or prints each failed
// check and exits 1. With PROBE_SHOTS=FOLDER it saves a few frames there as BMP files.
#include <allegro.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bitmap/font.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/stack.h"
#include "core/step.h"
#include "core/timers.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "modes/frame.h"
#include "modes/game_modes.h"
#include "modes/one_player.h"
#include "modes/play.h"
#include "modes/two_player.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

using CLOCK = std::chrono::steady_clock;

// ---- what the games presented and played ------------------------------------------------

struct FRAME {
    double ms;    // since the probe started
    BITMAP *copy; // kept only while `keep_frames` is set
    bool game;    // the theme's canvas (not a transition's work bitmap or the menus)
    int clock_ms, drop0_ms, drop1_ms; // installed timer periods, 0 when not installed
    int minutes, seconds;
};

struct SOUND {
    SAMPLE *sample;
    int pan, frequency;
    int frames; // frames presented before it
};

CLOCK::time_point start_time;
std::vector<FRAME> frames;
std::vector<SOUND> sounds;
bool keep_frames = false;
std::function<void(BITMAP *)> on_frame; // the scenario's driver, after each presented frame
std::vector<std::string> failures;
const char *shots = nullptr;

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double now_ms()
{
    return std::chrono::duration<double, std::milli>(CLOCK::now() - start_time).count();
}

void check(bool ok, const std::string &what)
{
    if (!ok) {
        failures.push_back(what);
        std::printf("FAIL: %s\n", what.c_str());
        std::fflush(stdout);
    }
}

void present(BITMAP *b)
{
    FRAME f{now_ms(),
            nullptr,
            b == gm_theme.canvas,
            core_timer_period(clock_normal) + core_timer_period(clock_count_down),
            core_timer_period(core_drop_stack0),
            core_timer_period(core_drop_stack1),
            gm_clock[0],
            gm_clock[1]};
    if (keep_frames) {
        f.copy = create_bitmap(b->w, b->h);
        blit(b, f.copy, 0, 0, 0, 0, b->w, b->h);
    }
    frames.push_back(f);
    // The frame still reaches the window, so it can be looked at.
    gm_present_hook = nullptr;
    gm_screen_blit(b);
    gm_present_hook = present;
    if (on_frame)
        on_frame(b);
}

void hear(SAMPLE *sample, int pan, int frequency)
{
    sounds.push_back({sample, pan, frequency, static_cast<int>(frames.size())});
}

void save_shot(BITMAP *b, const char *name)
{
    if (!shots)
        return;
    PALETTE pal;
    get_palette(pal);
    save_bitmap((std::string(shots) + "/" + name + ".bmp").c_str(), b, pal);
}

// ---- reading a frame ---------------------------------------------------------------------

// Whether the frame shows the text at the banner: drawing it again changes no pixel.
bool shows(BITMAP *b, const char *text)
{
    if (!b || !gm_theme.canvas || b->w != gm_theme.canvas->w || b->h != gm_theme.canvas->h)
        return false;
    BITMAP *again = create_bitmap(b->w, b->h);
    blit(b, again, 0, 0, 0, 0, b->w, b->h);
    zel_printf(again, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y, "%s", text);
    bool same = true;
    for (int y = 0; y < b->h && same; y++)
        same = std::memcmp(again->line[y], b->line[y], b->w) == 0;
    destroy_bitmap(again);
    return same;
}

constexpr const char *PROMPT = "Quit? (Y/N) ";
constexpr const char *GAME_OVER = " GAME OVER ";

bool same_picture(BITMAP *a, BITMAP *b)
{
    if (!a || !b || a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0)
            return false;
    return true;
}

bool same_palette(const RGB *wanted)
{
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < PAL_SIZE; i++)
        if (now[i].r != wanted[i].r || now[i].g != wanted[i].g || now[i].b != wanted[i].b)
            return false;
    return true;
}

std::vector<std::string> queued(int player)
{
    std::vector<std::string> texts;
    const MESSAGE_LIST &list = gm_game[player].messages;
    for (int i = 0; i < list.count && i < MESSAGE_SLOTS; i++)
        texts.emplace_back(list.text[i]);
    return texts;
}

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &t : texts)
        all += "[" + t + "]";
    return all;
}

// ---- driving a game ----------------------------------------------------------------------

void press(int k) { key[k] = 1; }
void release(int k) { key[k] = 0; }

// Releases a key after a while from another thread: the game draws nothing while it waits
// for a release, so no frame would come to do it.
void release_later(int k, int ms)
{
    std::thread([k, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        key[k] = 0;
    }).detach();
}

// The falling stack of a player is made of 1, 2, 3 from the top: stacked in one column they
// never line up three alike, so a well fills up and tops out.
void never_match(int p)
{
    GM_GAME &g = gm_game[p];
    if (g.board && g.stack.active) {
        g.stack.gem[0] = 1;
        g.stack.gem[1] = 2;
        g.stack.gem[2] = 3;
    }
}

// Drops a player's stack every other frame: the drop stops at a landing until released.
void pulse_drop(int p)
{
    const int k = gm_controls[p].drop;
    key[k] = key[k] ? 0 : 1;
}

// Plants three full rows at the bottom of a player's well, of colours 1, 2 and 3: the next
// step finds three runs, 18 blocks in one pass.
void plant_rows(int p)
{
    GM_GAME &g = gm_game[p];
    const int w = gm_theme.well_w, rows = gm_theme.well_h + HIDDEN_ROWS;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < w; c++)
            core_cell(g.board, w, c, rows - 1 - r) = static_cast<uint8_t>(1 + r);
}

bool idle(int p) { return gm_game[p].state == STATE_PLAYING && !gm_game[p].runs_found; }

// Frames of the game (not transitions) from index `from` on that show the text.
int count_showing(size_t from, const char *text)
{
    int n = 0;
    for (size_t i = from; i < frames.size(); i++)
        n += frames[i].copy && shows(frames[i].copy, text);
    return n;
}

void reset_record()
{
    for (FRAME &f : frames)
        if (f.copy)
            destroy_bitmap(f.copy);
    frames.clear();
    sounds.clear();
    on_frame = nullptr;
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

// Loads the theme gm_play would load, for scenarios that call a play operation directly.
bool load_theme()
{
    gm_destroy_theme(&gm_theme);
    check(gm_load_theme(&gm_theme, gm_options.theme_file) == 1, "the default theme loads");
    return gm_theme.canvas != nullptr;
}

using PLAY_OP = int (*)();
constexpr PLAY_OP play_ops[GM_MODE_COUNT] = {
    play_1p_classic,    play_1p_destroyer, play_1p_frenzy,
    play_2pn_top_score, play_2pn_last_out, play_2pn_destroyer,
    play_2pb_top_score, play_2pb_last_out, play_2pb_destroyer,
};

// Plays a mode on the default theme, which stays loaded for the checks that follow.
int play(int mode)
{
    if (!load_theme())
        return 0;
    return play_ops[mode]();
}

// ---- scenarios ---------------------------------------------------------------------------

constexpr const char *count_down_texts[10] = {
    "3           ", "3.          ", "3..         ", "3..2        ", "3..2.       ",
    "3..2..      ", "3..2..1     ", "3..2..1.    ", "3..2..1..   ", "3..2..1..GO!"};

// Frame k of the count-down is frame k - 1 with text k drawn over it.
void check_count_down_texts()
{
    for (int k = 1; k <= 10; k++) {
        BITMAP *expected = create_bitmap(frames[k - 1].copy->w, frames[k - 1].copy->h);
        blit(frames[k - 1].copy, expected, 0, 0, 0, 0, expected->w, expected->h);
        zel_printf(expected, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y, "%s",
                   count_down_texts[k - 1]);
        check(same_picture(expected, frames[k].copy), "count-down frame " + std::to_string(k) +
                                                          " shows \"" + count_down_texts[k - 1] +
                                                          "\"");
        destroy_bitmap(expected);
    }
}

// Stop before texts 1, 4 and 7, go before text 10, at the centre and 22050; nothing else.
void check_count_down_sounds()
{
    std::vector<SOUND> heard;
    for (const SOUND &s : sounds)
        if (s.frames >= 1 && s.frames <= 10)
            heard.push_back(s);
    const int expected_frames[4] = {1, 4, 7, 10};
    check(heard.size() == 4, "four count-down sounds, heard " + std::to_string(heard.size()));
    for (size_t i = 0; i < heard.size() && i < 4; i++) {
        check(heard[i].frames == expected_frames[i], "count-down sound " + std::to_string(i) +
                                                         " before text " +
                                                         std::to_string(expected_frames[i]));
        check(heard[i].sample == gm_sound[i < 3 ? SOUND_COUNT_DOWN : SOUND_GO],
              "count-down sound " + std::to_string(i) + " is stop or go");
        check(heard[i].pan == 128 && heard[i].frequency == 22050,
              "count-down sounds at the centre, 22050");
    }
}

// Nine pauses of 333 ms, then 1000 ms before play; a frame wait may add up to a frame.
void check_count_down_pauses()
{
    for (int k = 1; k <= 10; k++) {
        const double pause = frames[k + 1].ms - frames[k].ms;
        const double wanted = k < 10 ? 333 : 1000;
        check(pause >= wanted - 2 && pause < wanted + 60,
              "pause after text " + std::to_string(k) + " lasts " + std::to_string(pause) + " ms");
    }
    for (int k = 1; k <= 10; k++)
        check(frames[k].clock_ms == 0 && frames[k].drop0_ms == 0, "no timer during the count-down");
    check(frames[11].clock_ms == 1000 && frames[11].drop0_ms == level_chart[0],
          "the clock and gravity run once play starts");
}

// Classic with palette fades: the opening picture, the ten texts each adding to the one
// before, their pauses and sounds, no timer until play; then a quit with Y ends the game
// without the end screen, after one more prompt and one more play frame.
void scenario_count_down()
{
    gm_options.transitions = 0;
    keep_frames = true;
    size_t y_frame = 0;
    bool faded_in = false;
    on_frame = [&](BITMAP *b) {
        const size_t n = frames.size();
        if (n == 2)
            faded_in = same_palette(gm_theme.palette);
        if (n == 14)
            press(KEY_ESC);
        if (n > 14 && shows(b, PROMPT)) {
            release(KEY_ESC);
            if (!y_frame) {
                press(KEY_Y);
                y_frame = n;
            }
        }
        if (n == 12)
            save_shot(b, "classic_play");
        if (n == 10)
            save_shot(b, "count_down_go");
    };
    check(play(MODE_CLASSIC) == 1, "Classic plays");
    check(frames.size() >= 14 && y_frame > 0,
          "the opening, the count-down, play and the prompt were presented");
    if (frames.size() < 14 || !y_frame)
        return;
    check(frames[0].game && !shows(frames[0].copy, count_down_texts[0]),
          "the opening shows the wells without text");
    check(frames[1].ms - frames[0].ms >= 22 * 1000.0 / 60 - 5, "the fade in takes its 22 frames");
    check(faded_in, "the fade in ends on the theme's palette");
    check(same_palette(black_palette), "the fade out ends on black");
    check_count_down_texts();
    check_count_down_sounds();
    check_count_down_pauses();
    check(game_quit == 1, "Y sets game_quit");
    check(frames.size() == y_frame + 2, "after Y one more prompt and one more play frame, got " +
                                            std::to_string(frames.size() - y_frame));
    check(count_showing(0, GAME_OVER) == 0, "a quit game shows no end screen");
}

// ---- every mode to its end ---------------------------------------------------------------

// What a player does until the game is over.
enum PLAN {
    IDLE,               // no key: the stack falls by gravity alone
    TOP_OUT,            // drops stacks that never match until the well tops out
    TOP_OUT_LATER,      // the same, from 30 frames after the other player is out
    SCORE_THEN_TOP_OUT, // one planted combo first, then as TOP_OUT
    PLANT,              // three full rows planted whenever the well is idle
    PLANT_LATER,        // the same once the other player is out
    PLANT_TOGETHER,     // planted in both wells in the same frame, whenever both are idle
};

#define M "            "

struct END_CASE {
    const char *name;
    int mode;
    PLAN plan[2];
    int end_key;                         // ends the end screen's wait after 20 frames of it
    bool key_held;                       // the key is held from the start: the wait ends at once
    bool time_up;                        // Frenzy's clock set to 0:03 when play starts
    int8_t state[2];                     // at the end
    std::vector<std::string> results[2]; // the last messages of each list at the end screen
};

const std::vector<END_CASE> end_cases = {
    {"classic_top_out",
     MODE_CLASSIC,
     {TOP_OUT, IDLE},
     KEY_ENTER,
     false,
     false,
     {STATE_OUT, 0},
     {{M "Final Score - 0", M "Try for 1st."}, {}}},
    {"classic_key_held",
     MODE_CLASSIC,
     {TOP_OUT, IDLE},
     KEY_SPACE,
     true,
     false,
     {STATE_OUT, 0},
     {{M "Final Score - 0", M "Try for 1st."}, {}}},
    {"destroyer_win",
     MODE_DESTROYER,
     {PLANT, IDLE},
     KEY_SPACE,
     false,
     false,
     {STATE_WON, 0},
     {{M "Congratulations, you have the best time."}, {}}},
    {"destroyer_top_out",
     MODE_DESTROYER,
     {TOP_OUT, IDLE},
     KEY_ESC,
     false,
     false,
     {STATE_OUT, 0},
     {{M "You topped out!"}, {}}},
    {"frenzy_time_up",
     MODE_FRENZY,
     {IDLE, IDLE},
     KEY_ENTER,
     false,
     true,
     {STATE_OUT, 0},
     {{M "Time's Up!", M "Final Score - 0", M "Try for 1st"}, {}}},
    {"frenzy_top_out",
     MODE_FRENZY,
     {TOP_OUT, IDLE},
     KEY_SPACE,
     false,
     false,
     {STATE_OUT, 0},
     {{M "You topped out!", M "Final Score - 0", M "Try for 1st"}, {}}},
    {"normal_top_score_tie",
     MODE_NORMAL_TOP_SCORE,
     {TOP_OUT, TOP_OUT_LATER},
     KEY_ENTER,
     false,
     false,
     {STATE_OUT, STATE_OUT},
     {{M "You are tied."}, {M "You are tied."}}},
    {"normal_last_out",
     MODE_NORMAL_LAST_OUT,
     {TOP_OUT, IDLE},
     KEY_ESC,
     false,
     false,
     {STATE_OUT, 0},
     {{M "You lose."}, {M "Congratulations player 2, you are the winner."}}},
    {"normal_destroyer_both_out",
     MODE_NORMAL_DESTROYER,
     {TOP_OUT, TOP_OUT},
     KEY_SPACE,
     false,
     false,
     {STATE_OUT, STATE_OUT},
     {{M "You topped out!"}, {M "You topped out!"}}},
    {"normal_destroyer_late_win",
     MODE_NORMAL_DESTROYER,
     {TOP_OUT, PLANT_LATER},
     KEY_ENTER,
     false,
     false,
     {STATE_OUT, STATE_WON},
     {{M "You lose."}, {M "Congratulations player 2, you are the winner."}}},
    {"battle_top_score",
     MODE_BATTLE_TOP_SCORE,
     {SCORE_THEN_TOP_OUT, TOP_OUT},
     KEY_ENTER,
     false,
     false,
     {STATE_OUT, STATE_OUT},
     {{M "Congratulations player 1, you are the winner."}, {M "You lose."}}},
    {"battle_last_out",
     MODE_BATTLE_LAST_OUT,
     {PLANT, IDLE},
     KEY_SPACE,
     false,
     false,
     {0, STATE_OUT},
     {{M "Congratulations player 1, you are the winner."}, {M "You lose."}}},
    {"battle_destroyer_same_frame",
     MODE_BATTLE_DESTROYER,
     {PLANT_TOGETHER, PLANT_TOGETHER},
     KEY_ESC,
     false,
     false,
     {STATE_WON, STATE_PLAYING},
     {{M "Congratulations player 1, you are the winner."}, {M "You lose."}}},
};

#undef M

bool ends_with(const std::vector<std::string> &list, const std::vector<std::string> &tail)
{
    if (tail.size() > list.size())
        return false;
    return std::equal(tail.begin(), tail.end(), list.end() - static_cast<long>(tail.size()));
}

const char *result_starts[] = {"            Final", "            Try", "            Congrat",
                               "            You are", "            You lose"};

bool has_result(const std::vector<std::string> &list)
{
    for (const std::string &t : list)
        for (const char *start : result_starts)
            if (t.rfind(start, 0) == 0)
                return true;
    return false;
}

// One player's part of a frame; `out_at` is the frame the other player went out, or 0.
void follow_plan(const END_CASE &c, int p, size_t frame, size_t other_out_at, bool &planted)
{
    switch (c.plan[p]) {
    case IDLE: break;
    case TOP_OUT_LATER:
        if (!other_out_at || frame < other_out_at + 30)
            break;
        [[fallthrough]];
    case TOP_OUT:
        never_match(p);
        pulse_drop(p);
        break;
    case SCORE_THEN_TOP_OUT:
        if (!planted && idle(p)) {
            plant_rows(p);
            planted = true;
        } else if (planted && idle(p) && gm_game[p].score > 0) {
            never_match(p);
            pulse_drop(p);
        }
        break;
    case PLANT_LATER:
        if (!other_out_at)
            break;
        [[fallthrough]];
    case PLANT:
        if (idle(p))
            plant_rows(p);
        break;
    case PLANT_TOGETHER:
        if (p == 0 && idle(0) && idle(1)) {
            plant_rows(0);
            plant_rows(1);
        }
        break;
    }
}

// In the frame both players' first combos end, player 1's attack is heard first (at player
// 2's pan), then player 2's (at player 1's pan).
void check_attack_order()
{
    std::vector<const SOUND *> attacks;
    for (const SOUND &s : sounds)
        if (s.sample && s.sample == gm_theme.attack_sound)
            attacks.push_back(&s);
    check(attacks.size() >= 2, "both players attacked");
    if (attacks.size() < 2 || !gm_theme.attack_sound)
        return;
    check(attacks[0]->frames == attacks[1]->frames, "both attacks come in the same frame");
    check(attacks[0]->pan == gm_panning[1 + 2] && attacks[1]->pan == gm_panning[0 + 2],
          "player 1's attack lands first");
}

void run_end_case(const END_CASE &c)
{
    const int players = mode_is_one_player(c.mode) ? 1 : 2;
    size_t over_frames = 0, out_at[2] = {0, 0}, loop_frames_after_out = 0, play_frames = 0;
    bool planted[2] = {false, false}, clock_set = false;
    std::vector<std::string> at_end[2];
    if (c.key_held)
        press(c.end_key);
    on_frame = [&](BITMAP *b) {
        const size_t n = frames.size();
        if (!frames.back().game)
            return;
        if (shows(b, GAME_OVER)) {
            if (over_frames++ == 0) {
                at_end[0] = queued(0);
                at_end[1] = queued(1);
                save_shot(b, (std::string(c.name) + "_end").c_str());
            }
            if (over_frames == 20)
                press(c.end_key);
            return;
        }
        if (frames.back().drop0_ms == 0)
            return; // not yet playing
        if (c.time_up && !clock_set) {
            gm_clock[0] = 0;
            gm_clock[1] = 3;
            clock_set = true;
        }
        for (int p = 0; p < players; p++)
            if (!out_at[p] && gm_game[p].state == STATE_OUT)
                out_at[p] = n;
        if (players == 2 && (out_at[0] != 0) != (out_at[1] != 0))
            loop_frames_after_out++;
        // Nothing is planted once the game is over: the end screen runs no search.
        if (!core_game_ended(c.mode, &gm_game[0], &gm_game[1]))
            for (int p = 0; p < players; p++)
                follow_plan(c, p, n, out_at[1 - p], planted[p]);
        if (++play_frames == 30)
            save_shot(b, (std::string(c.name) + "_play").c_str());
    };
    check(play(c.mode) == 1, std::string(c.name) + ": the game plays");
    for (int p = 0; p < players; p++)
        check(gm_game[p].state == c.state[p],
              std::string(c.name) + ": player " + std::to_string(p + 1) + " ends in state " +
                  std::to_string(c.state[p]) + ", is " + std::to_string(gm_game[p].state));
    if (c.key_held) {
        check(over_frames == 0, std::string(c.name) + ": a key held at the end skips the wait");
        return;
    }
    check(over_frames == 20, std::string(c.name) + ": the end screen waits for its key, " +
                                 std::to_string(over_frames) + " frames");
    for (int p = 0; p < players; p++) {
        if (c.results[p].empty())
            continue;
        check(ends_with(at_end[p], c.results[p]), std::string(c.name) + ": player " +
                                                      std::to_string(p + 1) + " is told " +
                                                      joined(at_end[p]));
        if (c.results[p].back().find("topped out") != std::string::npos)
            check(!has_result(at_end[p]), std::string(c.name) + ": no result message");
    }
    if (c.plan[1] == TOP_OUT_LATER)
        check(loop_frames_after_out >= 30, std::string(c.name) + ": player 2 plays on alone");
    if (c.mode == MODE_BATTLE_DESTROYER) {
        check_attack_order();
        // Player 2's last combo would have reached the target too; player 1's came first.
        check(gm_game[1].blocks_left > 0 && gm_game[1].blocks_left <= 18,
              "player 2 was one combo from the target");
    }
}

void scenario_end(const std::string &name)
{
    for (const END_CASE &c : end_cases)
        if (name == c.name)
            return run_end_case(c);
    check(false, "unknown scenario " + name);
}

// ---- the quit prompt ---------------------------------------------------------------------

struct CLOCK_VALUE {
    int minutes, seconds;
    bool operator==(const CLOCK_VALUE &o) const
    {
        return minutes == o.minutes && seconds == o.seconds;
    }
};

CLOCK_VALUE shown_clock() { return {frames.back().minutes, frames.back().seconds}; }

// The state of a message list that moves while it is handled.
std::string list_state(int p)
{
    const MESSAGE_LIST &l = gm_game[p].messages;
    return std::to_string(l.count) + "/" + std::to_string(l.timer) + "/" + l.text[0];
}

// Frenzy with transitions: Escape held shows the prompt once; three seconds in the prompt
// cost the clock nothing and messages keep moving; N resumes with the clock as it was, a
// second Escape likewise; Y ends the game without the end screen.
void scenario_quit_frenzy()
{
    int phase = 0;
    size_t mark = 0, y_frame = 0, first_prompt = 0;
    double opened_ms = 0;
    CLOCK_VALUE at_open{};
    std::string list_at_open;
    bool list_moved = false, timers_stopped = true, clock_still = true;
    std::atomic<size_t> frames_at_release{0};
    std::atomic<double> held_cpu{-1}; // processor seconds of the second Escape is held
    on_frame = [&](BITMAP *b) {
        const size_t n = frames.size();
        if (!frames.back().game)
            return;
        const bool prompt = shows(b, PROMPT);
        const FRAME &f = frames.back();
        switch (phase) {
        case 0: // play until two seconds have gone
            if (f.drop0_ms && f.minutes == 0 && f.seconds <= 28) {
                press(KEY_ESC);
                phase = 1;
            }
            break;
        case 1: // the prompt opens while Escape is held
            if (!prompt)
                break;
            at_open = shown_clock();
            opened_ms = f.ms;
            first_prompt = n;
            queue_message(&gm_game[0].messages, MESSAGE_SCROLL, "            while paused");
            list_at_open = list_state(0);
            save_shot(b, "quit_prompt");
            std::thread([&frames_at_release, &held_cpu] {
                const double cpu_before = cpu_seconds();
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                held_cpu = cpu_seconds() - cpu_before;
                frames_at_release = frames.size();
                key[KEY_ESC] = 0;
            }).detach();
            phase = 2;
            break;
        case 2: // the prompt stays three seconds
            timers_stopped = timers_stopped && f.clock_ms == 0 && f.drop0_ms == 0;
            clock_still = clock_still && shown_clock() == at_open;
            list_moved = list_moved || list_state(0) != list_at_open;
            if (f.ms - opened_ms >= 3000) {
                press(KEY_N);
                phase = 3;
            }
            break;
        case 3: // N resumes
            if (prompt)
                break;
            release(KEY_N);
            check(shown_clock() == at_open, "after N the clock shows what it showed at the prompt");
            check(f.clock_ms == 1000 && f.drop0_ms == level_chart[0],
                  "after N the timers run again");
            mark = n;
            phase = 4;
            break;
        case 4:
            if (n == mark + 20) {
                press(KEY_ESC);
                phase = 5;
            }
            break;
        case 5: // released at once, then a second Escape
            if (!prompt)
                break;
            if (key[KEY_ESC]) {
                release(KEY_ESC);
                at_open = shown_clock();
                mark = n;
            } else if (n == mark + 5) {
                press(KEY_ESC);
                release_later(KEY_ESC, 300);
                phase = 6;
            }
            break;
        case 6: // the second Escape resumes
            if (prompt)
                break;
            check(shown_clock() == at_open, "after a second Escape the clock shows what it showed");
            check(f.clock_ms == 1000 && f.drop0_ms == level_chart[0],
                  "after a second Escape the timers run");
            mark = n;
            phase = 7;
            break;
        case 7:
            if (n == mark + 20) {
                press(KEY_ESC);
                phase = 8;
            }
            break;
        case 8: // Y quits
            if (!prompt)
                break;
            release(KEY_ESC);
            press(KEY_Y);
            y_frame = n;
            phase = 9;
            break;
        default: break;
        }
    };
    check(play(MODE_FRENZY) == 1, "Frenzy plays");
    check(phase == 9, "every step of the prompt was seen, stopped at " + std::to_string(phase));
    check(frames_at_release == first_prompt, "the prompt is drawn once while Escape is held");
    // The wait for Escape's release sleeps between polls: the library's own threads cost a
    // few points of a core (about 9 % measured), a wait that spun would cost the whole core.
    char cpu[64];
    std::snprintf(cpu, sizeof cpu, "%.1f %% of a core", 100 * held_cpu.load());
    check(held_cpu >= 0 && held_cpu < 0.3,
          std::string("the held Escape costs no core, it cost ") + cpu);
    check(timers_stopped, "no timer runs while the prompt is shown");
    check(clock_still, "the clock stands still while the prompt is shown");
    check(list_moved, "messages keep moving in the prompt");
    check(game_quit == 1, "Y sets game_quit");
    size_t game_frames_after_y = 0;
    for (size_t i = y_frame; i < frames.size(); i++)
        game_frames_after_y += frames[i].game;
    check(game_frames_after_y == 2, "after Y one prompt and one play frame, then no end screen");
    check(frames.back().game == false, "the game closes with its transition");
}

// A two-player game: the prompt stops the clock and both players' gravity and keeps both
// message windows moving; N brings all three timers back.
void scenario_quit_two_player()
{
    int phase = 0;
    size_t mark = 0;
    std::string lists_at_open[2];
    bool moved[2] = {false, false}, timers_stopped = true;
    on_frame = [&](BITMAP *b) {
        const size_t n = frames.size();
        if (!frames.back().game)
            return;
        const bool prompt = shows(b, PROMPT);
        const FRAME &f = frames.back();
        switch (phase) {
        case 0:
            if (f.drop0_ms && ++mark == 10) {
                press(KEY_ESC);
                phase = 1;
            }
            break;
        case 1:
            if (!prompt)
                break;
            release(KEY_ESC);
            for (int p = 0; p < 2; p++) {
                queue_message(&gm_game[p].messages, MESSAGE_SCROLL, "            while paused");
                lists_at_open[p] = list_state(p);
            }
            mark = n;
            phase = 2;
            break;
        case 2:
            timers_stopped = timers_stopped && f.clock_ms == 0 && f.drop0_ms == 0 &&
                             f.drop1_ms == 0;
            for (int p = 0; p < 2; p++)
                moved[p] = moved[p] || list_state(p) != lists_at_open[p];
            if (n == mark + 30) {
                press(KEY_N);
                phase = 3;
            }
            break;
        case 3:
            if (prompt)
                break;
            release(KEY_N);
            check(f.clock_ms == 1000 && f.drop0_ms == gm_game[0].drop_interval &&
                      f.drop1_ms == gm_game[1].drop_interval,
                  "after N the clock and both players' gravity run again");
            press(KEY_ESC);
            phase = 4;
            break;
        case 4:
            if (!prompt)
                break;
            release(KEY_ESC);
            press(KEY_Y);
            phase = 5;
            break;
        default: break;
        }
    };
    check(play(MODE_BATTLE_LAST_OUT) == 1, "Battle Last Out plays");
    check(phase == 5, "every step of the prompt was seen");
    check(timers_stopped, "no timer of either player runs while the prompt is shown");
    check(moved[0] && moved[1], "both message windows keep moving in the prompt");
    check(game_quit == 1, "Y sets game_quit");
}

// Escape, N and Y come from real X key events (the test script sends them); the probe
// says what it sees so the script knows when to press.
void scenario_x_keys()
{
    int phase = 0;
    auto say = [](const char *what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    };
    on_frame = [&](BITMAP *b) {
        if (!frames.back().game)
            return;
        const bool prompt = shows(b, PROMPT);
        if (phase == 0 && frames.back().drop0_ms) {
            say("playing");
            phase = 1;
        } else if ((phase == 1 || phase == 3) && prompt) {
            say("prompt");
            phase++;
        } else if (phase == 2 && !prompt) {
            say("resumed");
            phase = 3;
        }
    };
    check(play(MODE_CLASSIC) == 1, "Classic plays");
    check(phase == 4, "the prompt opened twice and play resumed once");
    check(game_quit == 1, "Y from the keyboard quits");
}

// ---- games that cannot start ------------------------------------------------------------

// Without the canvas no record gets its well: the play operations release what they got
// and return 0 without drawing or starting a timer.
void scenario_start_fails()
{
    for (int mode : {MODE_CLASSIC, MODE_BATTLE_DESTROYER}) {
        if (!load_theme())
            return;
        destroy_bitmap(gm_theme.canvas);
        gm_theme.canvas = nullptr;
        const std::string name = "mode " + std::to_string(mode);
        check(play_ops[mode]() == 0, name + " reports that it could not start");
        check(frames.empty(), name + " presents nothing");
        check(!gm_game[0].board && !gm_game[0].well_bitmap && !gm_game[1].board,
              name + " keeps no well");
        check(core_timer_period(clock_normal) == 0 && core_timer_period(core_drop_stack0) == 0,
              name + " starts no timer");
    }
}

// A theme that will not load is reported, the default theme takes its place, and the next
// game plays on it. (The test script checks the message.)
void scenario_theme(const char *file)
{
    ustrzcpy(gm_options.theme_file, sizeof gm_options.theme_file, file);
    on_frame = [](BITMAP *) {};
    gm_play(MODE_CLASSIC);
    check(!gm_theme.canvas, "no theme is left loaded");
    check(std::strcmp(gm_options.theme_file, "gm.gtz") == 0,
          std::string("the default theme is chosen, got ") + gm_options.theme_file);
    bool game_frames = false;
    for (const FRAME &f : frames)
        game_frames = game_frames || f.game;
    check(!game_frames, "no game screen is shown");
    // The next game, quit at once, plays on the default theme; the screens after it are
    // left with Escape.
    size_t before = frames.size();
    on_frame = [](BITMAP *b) {
        if (b == screen_buffer)
            key[KEY_ESC] = key[KEY_ESC] ? 0 : 1;
        else if (frames.back().game && frames.back().drop0_ms)
            key[KEY_ESC] = key[KEY_Y] = 1;
        else if (frames.back().game)
            key[KEY_ESC] = 0;
    };
    gm_play(MODE_CLASSIC);
    bool played = false;
    for (size_t i = before; i < frames.size(); i++)
        played = played || frames[i].game;
    check(played, "the next game plays on the default theme");
}

// A copy of the default theme cut short.
void write_cut_theme(const char *name)
{
    PACKFILE *in = pack_fopen("gm.gtz", "rb");
    PACKFILE *out = pack_fopen(name, "wb");
    for (int i = 0; i < 3000 && in && out; i++)
        pack_putc(pack_getc(in), out);
    if (in)
        pack_fclose(in);
    if (out)
        pack_fclose(out);
}

// ---- the high-score hint and pacing without vsync ----------------------------------------

// With a best Classic score of 0 the hint comes in the first frame of play, and only once.
void scenario_high_score_hint()
{
    const int32_t best = gm_scores.classic_score[0];
    gm_scores.classic_score[0] = 0;
    const std::string hint = "            You got the high score";
    int hints = 0, first_frame_with_hint = -1, play_frames = 0;
    on_frame = [&](BITMAP *b) {
        if (!frames.back().game)
            return;
        if (shows(b, PROMPT)) {
            release(KEY_ESC);
            press(KEY_Y);
            return;
        }
        if (!frames.back().drop0_ms)
            return;
        play_frames++;
        for (const std::string &t : queued(0))
            if (t == hint && first_frame_with_hint < 0)
                first_frame_with_hint = play_frames;
        if (play_frames == 120)
            press(KEY_ESC);
    };
    const auto count_hints = [&] {
        for (int i = 0; i < gm_game[0].messages.count; i++)
            hints += hint == gm_game[0].messages.text[i];
    };
    check(play(MODE_CLASSIC) == 1, "Classic plays");
    count_hints();
    check(first_frame_with_hint == 1, "the hint is queued in the first frame of play");
    check(beat_score == 1, "beat_score is set");
    check(hints <= 1, "the hint is queued once");
    gm_scores.classic_score[0] = best;
}

// A game waits for every frame even with the vsync setting off: its time moves by frames, so
// an unpaced game would run as fast as the machine. Its quit prompt waits for each frame too,
// or waiting for a key would spin.
void scenario_paced(int mode, const std::string &name)
{
    gm_options.vsync = 0;
    double first_ms = -1, prompt_ms = -1;
    long in_two_seconds = 0, prompt_in_a_second = 0;
    on_frame = [&](BITMAP *b) {
        const FRAME &f = frames.back();
        if (!f.game)
            return;
        if (shows(b, PROMPT)) {
            if (prompt_ms < 0) {
                prompt_ms = f.ms;
                release(KEY_ESC);
            }
            if (f.ms - prompt_ms < 1000) {
                prompt_in_a_second++;
                return;
            }
            release(KEY_ESC);
            press(KEY_Y);
            return;
        }
        if (!f.drop0_ms)
            return;
        if (first_ms < 0)
            first_ms = f.ms;
        if (f.ms - first_ms < 2000)
            in_two_seconds++;
        else
            press(KEY_ESC);
    };
    check(play(mode) == 1, name + " plays");
    check(in_two_seconds > 0 && in_two_seconds <= 2 * gm_frame_rate() + 4,
          "at most one frame per period in two seconds, got " + std::to_string(in_two_seconds));
    check(prompt_in_a_second > 0 && prompt_in_a_second <= gm_frame_rate() + 4,
          "the prompt draws at most one frame per period, got " +
              std::to_string(prompt_in_a_second) + " in a second");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || chdir(argv[1]) != 0)
        return 2;
    shots = std::getenv("PROBE_SHOTS");
    start_time = CLOCK::now();
    gm_init();
    update_theme_filenames(gm_options.theme_file);
    gm_screen_mode = 1;
    gm_options.vsync = 1;
    gm_options.effects = 1;
    gm_options.transitions = 1;
    gm_options.wild_card = 0;
    gm_options.bomb = 0;
    gm_options.stereo_mode = 1;
    gm_options.start_level = 0;
    gm_options.destroyer_blocks = 0;
    gm_options.frenzy_time = 0;
    gm_gfx_mode(320, 240, black_palette);
    screen_buffer = create_bitmap(320, 240);
    clear_bitmap(screen_buffer);
    gm_present_hook = present;
    k7ss_play_observer = hear;

    const std::string scenario = argv[2];
    if (scenario == "count_down")
        scenario_count_down();
    else if (scenario == "quit_frenzy")
        scenario_quit_frenzy();
    else if (scenario == "quit_two_player")
        scenario_quit_two_player();
    else if (scenario == "x_keys")
        scenario_x_keys();
    else if (scenario == "high_score_hint")
        scenario_high_score_hint();
    else if (scenario == "top_score_paced")
        scenario_paced(MODE_NORMAL_TOP_SCORE, "Normal Top Score");
    else if (scenario == "classic_paced")
        scenario_paced(MODE_CLASSIC, "Classic");
    else if (scenario == "start_fails")
        scenario_start_fails();
    else if (scenario == "theme_missing")
        scenario_theme("themes/missing.gtz");
    else if (scenario == "theme_corrupt") {
        write_cut_theme("cut.gtz");
        scenario_theme("cut.gtz");
    } else
        scenario_end(scenario);

    gm_present_hook = nullptr;
    k7ss_play_observer = nullptr;
    reset_record();
    gm_destroy_theme(&gm_theme);
    gm_exit();
    if (failures.empty())
        std::printf("ok %s\n", scenario.c_str());
    return failures.empty() ? 0 : 1;
}
END_OF_MAIN()

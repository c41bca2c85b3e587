// arena.cpp -- the computer against itself without a window: seeded games of a two-player
// mode played as fast as the machine goes, gravity driven by the game's own drop-timer
// callbacks at each player's interval in game frames, one line per game and a summary.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/ai_player.h"
#include "core/field.h"
#include "core/game.h"
#include "core/player.h"
#include "core/random.h"
#include "core/result.h"
#include "core/stack.h"
#include "core/step.h"
#include "core/timers.h"
#include "modes/controls.h"
#include "store/config.h"

namespace {

// Turns pairs of options into a mode and two computer levels, then plays the games one after
// another and tallies their winners. Each game sets up the global field and both player records
// anew, installs the drop timers, and repeats one fixed frame: gravity, controls, both rule steps,
// then marked runs. No clock is read to pace the loop; game time is just the number of frames
// counted. The seed goes to the random generator before the players are initialized, and the
// timers are installed before the first frame.
constexpr int FRAMES_PER_SECOND = 60;
// Comes to 72000 frames.
constexpr long FRAME_LIMIT = 20L * 60 * FRAMES_PER_SECOND; // 20 minutes of game time: a draw
constexpr int ARENA_WELL_W = 6, ARENA_WELL_H = 13;         // the shipped themes' well

struct MODE_NAME {
    const char *name;
    int mode;
};
constexpr MODE_NAME mode_names[] = {
    {"normal-top-score", MODE_NORMAL_TOP_SCORE}, {"normal-last-out", MODE_NORMAL_LAST_OUT},
    {"normal-destroyer", MODE_NORMAL_DESTROYER}, {"battle-top-score", MODE_BATTLE_TOP_SCORE},
    {"battle-last-out", MODE_BATTLE_LAST_OUT},   {"battle-destroyer", MODE_BATTLE_DESTROYER},
};

int mode_of(const char *name)
{
    for (const MODE_NAME &m : mode_names)
        if (std::strcmp(m.name, name) == 0)
            return m.mode;
    return -1;
}

int level_of(const char *name)
{
    // The index itself is the level that main hands to ai_set_player, so the chart's order
    // matters.
    for (int l = 0; l < AI_LEVELS; l++)
        if (std::strcmp(ai_level_chart[l].name, name) == 0)
            return l;
    return -1;
}

// Each player's gravity: the callback the game installs, fired whenever the time of one
// installed period has passed, counted in thousandths of a frame's 1/60 s.
struct GRAVITY {
    long elapsed;
};

// Works in integers so that no fraction of a frame is lost: a frame adds 1000 and a period of P ms
// costs P x 60. At 500 ms the callback fires once 30000 has built up, after 30 frames.
void tick_gravity(GRAVITY gravity[2])
{
    for (int p = 0; p < 2; p++) {
        const CORE_TIMER_PROC proc = core_drop_timer(p);
        const long period = core_timer_period(proc);
        // With no period installed the saved time is dropped, so a timer installed later starts
        // from zero rather than firing early.
        if (period <= 0) {
            gravity[p].elapsed = 0;
            continue;
        }
        gravity[p].elapsed += 1000; // ms x 60 in one frame
        // A period shorter than a frame can fire several times. At 10 ms the cost is 600, so three
        // frames fire 1, 2 and 2 times, carrying over 400, 200 and 0.
        while (gravity[p].elapsed >= period * FRAMES_PER_SECOND) {
            gravity[p].elapsed -= period * FRAMES_PER_SECOND;
            proc();
        }
    }
}

struct GAME_END {
    int winner; // 0, 1, WINNER_TIE or WINNER_NONE
    long frames;
};

GAME_END play_one(int mode, unsigned seed)
{
    zel_seed(seed);
    // Only the well's size is given; the other members stay null, as no theme is loaded.
    gm_field = GM_FIELD{ARENA_WELL_W, ARENA_WELL_H, nullptr, nullptr, nullptr, nullptr,
                        nullptr,      nullptr,      nullptr, nullptr, nullptr, nullptr};
    for (int p = 0; p < 2; p++)
        initialize_game(&gm_game[p], &gm_field, p, mode, 1);
    if (mode_is_destroyer(mode))
        gm_game[0].blocks_left = gm_game[1].blocks_left = block_chart[1];
    ai_start_game(seed);
    for (int p = 0; p < 2; p++) {
        // tick_gravity looks this interval up through core_timer_period, so without it the
        // player's stack gets no gravity.
        core_install_int(core_drop_timer(p), gm_game[p].drop_interval);
        drop_amount[p] = 0;
    }
    GRAVITY gravity[2] = {};
    long frame = 0;
    while (!core_game_ended(mode, &gm_game[0], &gm_game[1]) && frame < FRAME_LIMIT) {
        tick_gravity(gravity);
        // Read once per frame, ahead of both steps, so the first player's step cannot affect the
        // second's input for that frame.
        gm_read_controls();
        if (mode_is_battle(mode)) {
            // The player being stepped comes first and the opponent second, hence the swapped
            // arguments.
            core_game_step_battle(&gm_game[0], &gm_game[1], &gm_field);
            core_game_step_battle(&gm_game[1], &gm_game[0], &gm_field);
        } else {
            core_game_step_normal(&gm_game[0], &gm_field);
            core_game_step_normal(&gm_game[1], &gm_field);
        }
        // What drawing each player's well does to a well with marked runs.
        for (int p = 0; p < 2; p++)
            if (gm_game[p].runs_found)
                core_handle_runs(&gm_game[p], &gm_field);
        frame++;
    }
    GAME_END end{WINNER_NONE, frame};
    // At the limit the result stays WINNER_NONE, which main counts as a draw just like a tie.
    if (frame < FRAME_LIMIT)
        end.winner = core_winner(mode, &gm_game[0], &gm_game[1]);
    for (int p = 0; p < 2; p++) {
        core_remove_int(core_drop_timer(p));
        destroy_game(&gm_game[p]);
    }
    return end;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: gemlorn_arena --mode MODE --p1 LEVEL --p2 LEVEL --games N --seed S\n"
                 "  MODE: normal-top-score normal-last-out normal-destroyer battle-top-score\n"
                 "        battle-last-out battle-destroyer; LEVEL: easy normal hard\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int mode = -1, level[2] = {-1, -1};
    long games = -1;
    unsigned long seed = 0;
    bool seeded = false;
    // Takes name and value together; a last argument without a partner is left for the parity
    // check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char *value = argv[i + 1];
        char *end = nullptr;
        if (opt == "--mode") {
            mode = mode_of(value);
        } else if (opt == "--p1") {
            level[0] = level_of(value);
        } else if (opt == "--p2") {
            level[1] = level_of(value);
        } else if (opt == "--games") {
            games = std::strtol(value, &end, 10);
            // Text after the digits, as in "12x", turns the count into -1 and so leads to the
            // usage message.
            if (*end)
                games = -1;
        } else if (opt == "--seed") {
            seed = std::strtoul(value, &end, 10);
            seeded = *end == '\0';
        } else {
            return usage();
        }
    }
    // The program name plus whole pairs makes argc odd. Zero games is accepted and prints only the
    // summary.
    if (argc % 2 != 1 || mode < 0 || level[0] < 0 || level[1] < 0 || games < 0 || !seeded)
        return usage();

    gm_options = gm_default_options;
    for (int p = 0; p < 2; p++)
        ai_set_player(p, level[p]);
    long wins[2] = {0, 0}, draws = 0;
    for (long g = 0; g < games; g++) {
        // Spaces the seeds so that a single game can be replayed by itself: with seed 1 the games
        // use 1, 7920, 15839, and --seed 7920 --games 1 starts from the second one's seed.
        const GAME_END end = play_one(mode, static_cast<unsigned>(seed + 7919UL * g));
        const long seconds = end.frames / FRAMES_PER_SECOND;
        const char *result = end.winner == 0 ? "p1 wins" : end.winner == 1 ? "p2 wins" : "draw";
        if (end.winner == 0 || end.winner == 1)
            wins[end.winner]++;
        else
            draws++;
        std::printf("game %ld: %s after %ld:%02ld, scores %u and %u\n", g + 1, result, seconds / 60,
                    seconds % 60, gm_game[0].score, gm_game[1].score);
    }
    // Avoids dividing by zero when no decision was made, as with zero games.
    const double mean = ai_cost.decisions ? ai_cost.total_us / ai_cost.decisions : 0;
    std::printf("arena: p1 %ld wins, p2 %ld wins, %ld draws; decision mean %.0f us, max %.0f us\n",
                wins[0], wins[1], draws, mean, ai_cost.max_us);
    return 0;
}
END_OF_MAIN()

// replay_size.cpp -- how large a replay file grows: the computer plays both sides of
// two-player games (fast, as a practised player presses keys), by the rules alone, recorded as
// the play loop records a game, until MINUTES of game time have been played; prints the bytes
// of each game's file and the size of ten minutes of play.
// Usage: gemlorn_replay_size [MINUTES [LEVEL]]   (LEVEL 1 easy, 2 normal, 3 hard)
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ai/ai_player.h"
#include "core/field.h"
#include "core/game.h"
#include "core/random.h"
#include "core/step.h"
#include "modes/controls.h"
#include "modes/frame.h"
#include "replay/recorder.h"
#include "replay/replay_file.h"
#include "store/scores.h"

int main(int argc, char **argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
    const int level = argc > 2 ? std::atoi(argv[2]) : 3;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    gm_reset_scores();
    const long frames_wanted = static_cast<long>(minutes * 60 * 60);
    const int mode = MODE_NORMAL_TOP_SCORE;
    long frames_played = 0, bytes = 0;
    for (uint32_t seed = 1; frames_played < frames_wanted; seed++) {
        gm_field = GM_FIELD{6,       13,      nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        gm_game_rate = 60;
        zel_seed(seed);
        if (!gm_start_rules(mode, 0, 0))
            return 1;
        ai_set_player(0, AI_EASY + level - 1);
        ai_set_player(1, AI_EASY + level - 1);
        ai_start_game(seed);
        gm_record_start(gm_replay_header(mode, seed, 60, "gm.gtz"));
        gm_start_timers(mode);
        while (!core_game_ended(mode, &gm_game[0], &gm_game[1]) && frames_played < frames_wanted) {
            const GM_FRAME_INPUT in = gm_sample_controls();
            gm_play_rules_frame(mode, in);
            gm_record_frame(in.held);
            frames_played++;
        }
        gm_stop_timers(mode);
        gm_record_finish(0, SCORE_NO_PLACE);
        const long size = static_cast<long>(gm_encode_replay(gm_last_replay).size());
        std::printf("game %u: %u frames, %ld bytes\n", seed, gm_last_replay.result.frames, size);
        bytes += size;
        gm_release_players(mode);
    }
    std::printf("replay size: %ld bytes for %.1f minutes of play, %.1f KiB per ten minutes\n",
                bytes, frames_played / 3600.0, bytes * 36000.0 / frames_played / 1024);
    return 0;
}

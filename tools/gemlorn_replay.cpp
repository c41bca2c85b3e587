// gemlorn_replay.cpp -- the replay tool: "info FILE" prints a replay's header and results,
// "verify FILE" plays it again by the rules alone and compares every check value.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modes/replay_play.h"
#include "replay/replay_file.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: gemlorn-replay info FILE\n"
                         "       gemlorn-replay verify FILE\n");
    return 2;
}

int refuse(const char *path, const std::string &why)
{
    std::fprintf(stderr, "gemlorn-replay: %s: refused: %s\n", path, why.c_str());
    return 1;
}

int verify(const char *path, const GM_REPLAY &replay)
{
    const GM_REPLAY_VERIFY v = gm_verify_replay(replay);
    if (!v.ok) {
        std::printf("verify: failed at frame %u: %s\n", v.bad_frame, v.why.c_str());
        std::fprintf(stderr, "gemlorn-replay: %s: the game went otherwise after frame %u\n", path,
                     v.bad_frame);
        return 1;
    }
    std::printf("verify: ok, %u frames, scores %u %u\n", v.frames, v.scores[0], v.scores[1]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "info") != 0 && std::strcmp(argv[1], "verify") != 0))
        return usage();
    GM_REPLAY replay;
    std::string why;
    if (!gm_read_replay(argv[2], &replay, &why))
        return refuse(argv[2], why);
    if (std::strcmp(argv[1], "info") == 0) {
        std::fputs(gm_describe_replay(replay).c_str(), stdout);
        return 0;
    }
    // No window: the rules run on memory alone and the sounds they name stay silent.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "gemlorn-replay: the game library does not start\n");
        return 1;
    }
    return verify(argv[2], replay);
}

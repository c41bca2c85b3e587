// replay_fuzz.cpp -- fuzz target of the replay reader: whatever it takes, it takes whole, and
// what it took is written again to the very bytes it read.
#include "fuzz_support.h"

#include <vector>

#include "replay/replay_file.h"

namespace {

// A short two-player game with every kind of entry, as the recorder writes one.
GM_REPLAY seed_replay()
{
    GM_REPLAY r{};
    r.header.game_version = "1.35";
    r.header.mode = 6;
    r.header.well_w = 6;
    r.header.well_h = 13;
    r.header.frame_rate = 60;
    r.header.seed = 12345;
    r.header.theme = "gm.gtz";
    r.header.names[0] = "seed";
    r.events = {{GM_REPLAY_FRAMES, {4, 1}, 0, 30},  {GM_REPLAY_PROMPT, {0, 0}, 0, 12},
                {GM_REPLAY_FRAMES, {0, 16}, 0, 30}, {GM_REPLAY_CHECK, {0, 0}, 0, 777},
                {GM_REPLAY_PROMPT, {0, 0}, 1, 2},   {GM_REPLAY_FRAMES, {2, 2}, 0, 1}};
    r.result = GM_REPLAY_RESULT{61, 0, {18, 61}, 0, 1, {0, 0}, 1, 10, 4242};
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::write_seed_if_asked("seed.gmr", [](const char *path) {
        const std::vector<uint8_t> bytes = gm_encode_replay(seed_replay());
        FILE *f = fopen(path, "wb");
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GM_REPLAY replay;
    std::string why;
    if (!gm_decode_replay(data, size, &replay, &why)) {
        if (why.empty() || !replay.events.empty())
            abort();
        return 0;
    }
    const std::vector<uint8_t> again = gm_encode_replay(replay);
    if (again.size() != size || memcmp(again.data(), data, size) != 0)
        abort();
    if (gm_describe_replay(replay).empty())
        abort();
    return 0;
}

// scores_fuzz.cpp -- fuzz target of the high-score file reader: whatever it reads, every
// name stays terminated within its buffer and every time is a real minutes-and-seconds pair.
#include "fuzz_support.h"

#include "store/scores.h"

namespace {

void check_name(const char *name)
{
    if (name && !memchr(name, 0, SCORE_NAME_SIZE))
        abort();
}

void check(GM_SCORES *sp)
{
    for (int p = 0; p < SCORE_PLACES; p++) {
        check_name(sp->classic_name[p]);
        for (int t = 0; t < 10; t++) {
            check_name(sp->frenzy_name[t][p]);
            check_name(sp->destroyer_name[t][p]);
            if (sp->destroyer_seconds[t][p] > 59)
                abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed.hs", [](const char *path) {
        gm_reset_scores();
        gm_save_scores(&gm_scores, path);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::with_stream(data, size, [](PACKFILE *f) {
        GM_SCORES sp{};
        if (gm_load_scores_fp(&sp, f))
            check(&sp);
        gm_destroy_scores(&sp);
    });
    return 0;
}

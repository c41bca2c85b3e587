// music_bench.cpp -- what music costs: rendering the shipped songs through the music player,
// one stream fragment (2048 stereo frames, 46 ms at 44.1 kHz) per iteration. The share of
// one core music takes is the time per iteration over 46.4 ms.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/music.h"

namespace {

constexpr int fragment = 2048;

void render_song(benchmark::State &state, const char *name)
{
    k7ss_music_rate = 44100;
    if (!k7ss_load_music((std::string(GEMLORN_BENCH_GAME_DIR) + "/" + name).c_str())) {
        state.SkipWithError("the song did not load");
        return;
    }
    std::vector<int16_t> out(2 * fragment);
    for (auto _ : state) {
        k7ss_render_music(out.data(), fragment);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * fragment);
    k7ss_stop_mod();
}

void BM_MenuSong(benchmark::State &state) { render_song(state, "gm.dat#menu_music"); }
void BM_ThemeSong(benchmark::State &state) { render_song(state, "gm.xm"); }
BENCHMARK(BM_MenuSong);
BENCHMARK(BM_ThemeSong);

} // namespace

int main(int argc, char **argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
END_OF_MAIN()

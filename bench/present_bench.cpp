// present_bench.cpp -- the cost of presenting one 320 x 240 frame in the doubled window (mode
// 2), as the game does it and, for comparison, as the library's stretch straight onto the
// display would. Needs an X display (e.g. xvfb-run -a -s '-screen 0 1024x768x24 -noreset').
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "store/config.h"

namespace {

BITMAP *frame = nullptr;

void BM_PresentDoubled(benchmark::State &state)
{
    gm_screen_mode = 2;
    for (auto _ : state)
        gm_screen_blit(frame);
}

// What mode 2 cost before it had its own doubling: one stretch onto the display.
void BM_PresentDoubledByLibraryStretch(benchmark::State &state)
{
    for (auto _ : state)
        stretch_blit(frame, screen, 0, 0, frame->w, frame->h, 0, 0, 2 * frame->w, 2 * frame->h);
}

BENCHMARK(BM_PresentDoubled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentDoubledByLibraryStretch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "no display: %s\n", allegro_error);
        return 2;
    }
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        std::fprintf(stderr, "no 640 x 480 window: %s\n", allegro_error);
        return 2;
    }
    set_palette(default_palette);
    // A picture with detail everywhere, as a game screen has.
    frame = create_bitmap(320, 240);
    for (int y = 0; y < frame->h; y++)
        for (int x = 0; x < frame->w; x++)
            putpixel(frame, x, y, (x * 7 + y * 3 + (x ^ y)) & 255);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroy_bitmap(frame);
    gm_release_present_buffer();
    return 0;
}

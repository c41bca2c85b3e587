// bench_theme.h -- a theme built in memory for the benchmarks: a 320 x 240 canvas, two 6 x 13
// wells of 16 x 16 blocks, an 8 x 8 font, no sounds.
#pragma once

#include "theme/theme.h"

void build_bench_theme(GM_THEME *theme);
void destroy_bench_theme(GM_THEME *theme);

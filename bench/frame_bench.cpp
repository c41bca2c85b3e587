// frame_bench.cpp -- the cost of one two-player battle frame as the play loop runs it: both
// game steps, the background, both wells full, counters and messages, and 256 flying blocks
// moved and drawn; and, as the yardstick it is read against, a plain copy of the bytes such
// a frame writes.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/step.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "modes/frame.h"
#include "theme/theme.h"

namespace {

// Neighbours in every direction differ, so no run ever forms and the wells stay full.
uint8_t no_run_colour(int column, int row)
{
    return static_cast<uint8_t>(1 + (column + 2 * row) % 5);
}

void fill_well(GM_GAME *game, const GM_THEME *theme)
{
    for (int r = HIDDEN_ROWS; r < theme->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < theme->well_w; c++)
            core_cell(game->board, theme->well_w, c, r) = no_run_colour(c, r);
}

bool well_full(const GM_GAME *game, const GM_THEME *theme)
{
    for (int r = HIDDEN_ROWS; r < theme->well_h + HIDDEN_ROWS; r++)
        for (int c = 0; c < theme->well_w; c++)
            if (game->board[r * theme->well_w + c] != no_run_colour(c, r))
                return false;
    return !game->runs_found && game->state == STATE_PLAYING;
}

// Launches a block into every one of the first `count` slots that has finished its flight,
// from cells all over the wells, so that `count` blocks start every frame in the air.
void keep_blocks_flying(GM_THEME *theme, EFFECT_POOL *pool, int count)
{
    for (int i = 0; i < count; i++) {
        if (pool->block[i].active)
            continue;
        const int player = i & 1, column = (i / 2) % theme->well_w, row = (i / 12) % theme->well_h;
        pool->next = i;
        generate_effect_block(theme, pool, theme->well_x[player] + column * theme->block_w,
                              theme->well_y[player] + row * theme->block_h, column, 1 + i % 6);
    }
}

int active_blocks(const EFFECT_POOL *pool)
{
    int n = 0;
    for (const EFFECT_BLOCK &b : pool->block)
        n += b.active;
    return n;
}

// The play loop's order. The relaunch stands where the clearing handler launches blocks in a
// real frame, inside the drawing of the wells, after the move and before the blocks are drawn.
void battle_frame(GM_THEME *theme, int blocks, int *moved, int *drawn)
{
    core_game_step_battle(&gm_game[0], &gm_game[1], &gm_field);
    core_game_step_battle(&gm_game[1], &gm_game[0], &gm_field);
    *moved = active_blocks(&gm_effects_blocks);
    move_effect_blocks(theme, &gm_effects_blocks);
    draw_bg();
    draw_game(&gm_game[0], theme, gm_clock);
    draw_game(&gm_game[1], theme, gm_clock);
    keep_blocks_flying(theme, &gm_effects_blocks, blocks);
    *drawn = active_blocks(&gm_effects_blocks);
    draw_effect_blocks(theme, &gm_effects_blocks);
}

void BM_BattleFrame(benchmark::State &state)
{
    // The theme the game ships, so masked drawing does the same work as in play.
    if (!gm_load_theme(&gm_theme, GEMLORN_BENCH_THEME)) {
        state.SkipWithError("cannot load " GEMLORN_BENCH_THEME);
        return;
    }
    initialize_effect_blocks(&gm_effects_blocks);
    gm_field_from_theme(&gm_field, &gm_theme);
    for (int p = 0; p < 2; p++) {
        if (!initialize_game(&gm_game[p], &gm_field, p, MODE_BATTLE_TOP_SCORE, 1) ||
            !draw_prepare_well(&gm_game[p], &gm_theme)) {
            state.SkipWithError("no game record");
            return;
        }
        fill_well(&gm_game[p], &gm_theme);
    }
    gm_clock[0] = 12;
    gm_clock[1] = 34;
    const int blocks = static_cast<int>(state.range(0));
    keep_blocks_flying(&gm_theme, &gm_effects_blocks, blocks);

    int fewest_moved = EFFECT_BLOCK_COUNT, fewest_drawn = EFFECT_BLOCK_COUNT;
    for (auto _ : state) {
        for (GM_GAME &g : gm_game)
            if (g.messages.count == 0)
                queue_message(&g.messages, MESSAGE_SCROLL, "            %dX combo", 3);
        int moved = 0, drawn = 0;
        battle_frame(&gm_theme, blocks, &moved, &drawn);
        if (moved < fewest_moved)
            fewest_moved = moved;
        if (drawn < fewest_drawn)
            fewest_drawn = drawn;
        benchmark::ClobberMemory();
    }
    // A frame that did less than it claims would not be worth its figure.
    if (!well_full(&gm_game[0], &gm_theme) || !well_full(&gm_game[1], &gm_theme))
        state.SkipWithError("a well lost its blocks");
    state.counters["fewest_moved"] = fewest_moved;
    state.counters["fewest_drawn"] = fewest_drawn;

    for (GM_GAME &g : gm_game) {
        draw_release_well(&g);
        destroy_game(&g);
    }
    gm_destroy_theme(&gm_theme);
}
// The argument is the number of flying blocks: 256 is the whole frame; 0 shows what the
// rules, the background, the wells and the counters cost without them.
BENCHMARK(BM_BattleFrame)->Arg(EFFECT_BLOCK_COUNT)->Arg(0)->Unit(benchmark::kMicrosecond);

// The 256 flying blocks alone, as they lie eight steps into the frame above, drawn again and
// again over the same canvas: the part of the frame the drawing of blocks costs.
void BM_FlyingBlocksDrawn(benchmark::State &state)
{
    if (!gm_load_theme(&gm_theme, GEMLORN_BENCH_THEME)) {
        state.SkipWithError("cannot load " GEMLORN_BENCH_THEME);
        return;
    }
    initialize_effect_blocks(&gm_effects_blocks);
    for (int step = 0; step < 8; step++) {
        keep_blocks_flying(&gm_theme, &gm_effects_blocks, EFFECT_BLOCK_COUNT);
        move_effect_blocks(&gm_theme, &gm_effects_blocks);
    }
    for (auto _ : state) {
        draw_effect_blocks(&gm_theme, &gm_effects_blocks);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = active_blocks(&gm_effects_blocks);
    gm_destroy_theme(&gm_theme);
}
BENCHMARK(BM_FlyingBlocksDrawn)->Unit(benchmark::kMicrosecond);

// The bytes a battle frame with 256 flying blocks writes (background, wells, counters and
// blocks, counted once for each time they are written), copied with one memcpy: what the
// frame would cost if it did nothing but put its bytes down.
constexpr size_t battle_frame_bytes = 545861;

void BM_MemcpyOfABattleFrame(benchmark::State &state)
{
    std::vector<unsigned char> from(battle_frame_bytes, 7), to(battle_frame_bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), battle_frame_bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * battle_frame_bytes);
}
BENCHMARK(BM_MemcpyOfABattleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 2;
    set_color_depth(8);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

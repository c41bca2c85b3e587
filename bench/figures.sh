#!/usr/bin/env bash
# figures.sh -- every speed figure of the README in one run, each from its own benchmark:
# start-up and exit (exec to the mapped window, gm_init, gm_exit, resident memory), the
# frame rate and worst frame interval of real games with the CPU of the game and of the X
# server, the idle main menu's CPU, the peak memory of a whole two-player game, and the
# battle-frame and present benchmarks. Figures, not tests: nothing here fails on a slow
# machine. Build first with scripts/test.sh (or cmake with -DGEMLORN_BENCHMARKS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[ -x build/bench/gemlorn_bench ] || { echo "build first: scripts/test.sh" >&2; exit 1; }

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
uptime

echo; echo "== start and exit (medians of 15 starts)"
bench/startup_bench.sh build 15

echo; echo "== frames of real games, ${seconds} s each"
bench/pacing.sh "$seconds"

echo; echo "== the idle main menu"
bench/menu_idle_cpu.sh build/game

echo; echo "== peak resident memory of a two-player Battle game (${seconds} s)"
work=$(mktemp -d)
cp -r build/game "$work/game"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")" HOME="$work" /usr/bin/time -f '%M' -o "$work/rss" \
  build/bench/gemlorn_pacing_run "$work/game" gm.gtz 6 "$seconds" >/dev/null 2>&1 || true
echo "peak resident memory: $(( $(cat "$work/rss") / 1024 )) MiB"

echo; echo "== the computer player: Battle Last Out against Easy, 100 games each"
bench/arena.sh 100

echo; echo "== battle frame with 256 flying blocks (one core)"
taskset -c 0 build/bench/gemlorn_bench --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'

echo; echo "== present of a doubled window"
DISPLAY=":$(head -1 "$work/display")" build/bench/gemlorn_present_bench \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E 'median|Benchmark'

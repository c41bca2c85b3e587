#!/usr/bin/env bash
# pacing.sh [SECONDS] -- how the game paces its frames in a window of a virtual X server
# of its own: for each case, frames presented per second, the worst interval between two
# frames, and the CPU time of the program and of the X server as a share of one core.
# Cases: the frame wait alone (how late the machine wakes a sleeper), the library idling in its window (what it costs by itself), a loop paced by the
# library's own retrace wait, Classic and a two-player Battle game (also with the computer at
# player 2) on the 320 x 240 theme
# (60 Hz), Classic on the 640 x 480 theme (70 Hz), and Classic in the tripled window and full
# screen. The desktop is 1024 x 768, or PACING_DESKTOP (e.g. 1920x1080). Needs a build with
# benchmarks (build/bench/gemlorn_pacing_run).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
run=$PWD/build/bench/gemlorn_pacing_run
[ -x "$run" ] || { echo "build first: cmake --build build" >&2; exit 1; }

work=$(mktemp -d)
. scripts/xvfb.sh
start_xvfb 600 "${PACING_DESKTOP:-1024x768}"
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r build/game "$work/game"
uptime_line=$(uptime)

printf '%-36s %8s %10s %13s %12s\n' case fps worst_ms program_cpu% server_cpu%
measure() {
  local name=$1 theme=$2 what=$3 conf=${4:-} mode=${5:-1} line
  rm -f "$work/game/gm.cfg" "$work/game/gemlorn.conf"
  [ -z "$conf" ] || printf '%s\n' "$conf" >"$work/game/gemlorn.conf"
  line=$(HOME="$work" XSERVER_PID=$xvfb_pid PACING_SCREEN_MODE=$mode "$run" "$work/game" "$theme" "$what" \
    "$seconds" 2>/dev/null | tail -1)
  read -r _ _ _ _ _ fps _ worst _ cpu _ server <<<"$line"
  printf '%-36s %8s %10s %13s %12s\n' "$name" "$fps" "$worst" "$cpu" "$server"
}

measure "frame wait alone (no window work)" - wait
measure "library idle in its window" - idle
measure "library vsync() loop, 320x240" - library
measure "Classic, 320x240 theme" gm.gtz 0
measure "Battle Top Score, 320x240 theme" gm.gtz 6
measure "the same, player 2 Computer: Hard" gm.gtz 6 "player2 = hard"
measure "Classic, 640x480 theme" aurora.gtz 0
measure "Classic, 320x240 theme, window x3" gm.gtz 0 "" 3
measure "Classic, 320x240 theme, full screen" gm.gtz 0 "" -1
echo "machine load: $uptime_line"

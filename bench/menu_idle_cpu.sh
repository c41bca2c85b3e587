#!/usr/bin/env bash
# menu_idle_cpu.sh [GAME_DIR [SECONDS]] -- the CPU the idle main menu costs: runs the real
# program under an X server of its own, passes the logo, leaves the main menu alone for
# SECONDS (10) and
# reports the CPU time of the program and of the X server as a share of one core, and how
# often the program's threads woke (context switches a second, all its threads together), in
# the plain window and in the doubled one, and with the VSync setting off.
set -euo pipefail
cd "$(dirname "$0")/.."
game_dir=$(realpath "${1:-build/game}")
seconds=${2:-10}
[ -x "$game_dir/gemlorn" ] || { echo "no built game in $game_dir" >&2; exit 1; }
work=$(mktemp -d)
cp -r "$game_dir" "$work/game"
export HOME="$work/home"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"

# Nanoseconds on a processor of every thread of process $1 so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%d", n }'; }
# Context switches of every thread of process $1 so far: each is one wake-up.
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }

# Sets byte $1 of the settings file to $2.
set_byte() {
  printf "\\x$(printf %02x "$2")" | dd of="$work/game/gm.cfg" bs=1 seek="$1" conv=notrunc 2>/dev/null
}

# Runs the game in screen mode $1 (1 plain, 2 doubled) with vsync $2 (default on) and
# measures 10 s on the main menu.
measure() {
  local mode=$1 vsync=${2:-1}
  if [ -f "$work/game/gm.cfg" ]; then
    set_byte 16 "$mode"
    set_byte 15 "$vsync"
  fi
  "$work/game/gemlorn" -nosound >/dev/null 2>&1 &
  local pid=$!
  until xdotool search --name '^Gemlorn$' >/dev/null 2>&1; do sleep 0.1; done
  until xdotool windowfocus "$(xdotool search --name '^Gemlorn$' | tail -1)" 2>/dev/null; do
    sleep 0.1
  done
  for _ in 1 2 3; do xdotool keydown space; sleep 0.1; xdotool keyup space; sleep 0.3; done
  sleep 5 # the intro's leaving and the menu's split-in are over
  local g0 x0 w0 g1 x1 w1
  g0=$(cpu_ns $pid); x0=$(cpu_ns $xvfb_pid); w0=$(wakeups $pid)
  sleep "$seconds"
  g1=$(cpu_ns $pid); x1=$(cpu_ns $xvfb_pid); w1=$(wakeups $pid)
  awk -v m="$mode" -v v="$vsync" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) \
    -v s="$seconds" 'BEGIN {
    printf "screen mode %s, vsync %s: program %.2f %%, X server %.2f %% of one core, %d wake-ups/s over %s s\n",
      m, v, g / (s * 1e7), x / (s * 1e7), w / s, s }'
  for k in Escape Escape Return; do xdotool keydown $k; sleep 0.1; xdotool keyup $k; sleep 0.3; done
  wait $pid || true
}

measure 1
measure 2
measure 1 0

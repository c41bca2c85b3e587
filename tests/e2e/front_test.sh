#!/usr/bin/env bash
# front_test.sh SCENARIO -- the logo intro and the credits with the real timer, keyboard and
# window, each on a virtual desktop of its own so key presses reach only its window.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox

# Runs the front-end probe with the given scenario. Once its window is up, runs the shell
# code in $before (keys to hold), lets the probe go, then runs $during while it runs.
# Sets $report to the probe's last line.
run_probe() {
  local scenario=$1
  rm -f "$work/game/probe.go"
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash -c '
    work=$1 probe=$2 scenario=$3 before=$4 during=$5
    "$probe" "$work/game" "$scenario" > "$work/probe.out" 2>"$work/probe.err" &
    pid=$!
    # Waits for a line of the probe, for up to a minute.
    wait_line() {
      for _ in $(seq 1200); do
        grep -qx "$1" "$work/probe.out" 2>/dev/null && return 0
        kill -0 $pid 2>/dev/null || return 1
        sleep 0.05
      done
      return 1
    }
    wait_line window || { echo "no window" >&2; exit 1; }
    wid=$(xdotool search --name "^Gemlorn$" | head -1)
    xdotool windowfocus "$wid"
    eval "$before"
    touch "$work/game/probe.go"
    eval "$during"
    wait $pid' _ "$work" "$PROBE_FRONT" "$scenario" "${before:-}" "${during:-}"
  report=$(tail -1 "$work/probe.out")
}

field() { sed -n "s/.* $1 \([-0-9x]*\).*/\1/p" <<<"$report"; }

case "$1" in
logo_idle)
  run_probe logo
  split=$(field split)
  expect_eq "$(field frames)" $((1 + 240 + split)) "frames presented (still, loop, split)"
  expect_eq "$(field counted)" 240 "frames counted"
  expect_eq "$(field logo_sound)" 161 "frames before the logo sound (still and 160 of the loop)"
  expect_eq "$(sed -n 's/.* logo_sound [-0-9]* \(x[0-9]*\).*/\1/p' <<<"$report")" x1 "logo sound plays once"
  expect_eq "$(field swoosh)" 241 "frames before the swoosh"
  # Paced at 60 frames a second with the vsync setting off: four seconds, not a blink.
  [ "$(field loop_ms)" -ge 3500 ] || fail "the intro ran unpaced: $report"
  # The frame wait sleeps: the drawing and the library's threads cost a few points of a core
  # (about 6 % measured), a wait that spun would cost the whole loop's time.
  [ "$(field cpu_ms)" -lt $(($(field loop_ms) * 3 / 10)) ] ||
    fail "the logo loop cost $(field cpu_ms) ms of processor time in $(field loop_ms) ms: $report"
  ;;
logo_space_held)
  before='xdotool keydown space; sleep 0.2' during='wait $pid; xdotool keyup space' run_probe logo
  split=$(field split)
  expect_eq "$(field counted)" 0 "frames counted with Space held"
  expect_eq "$(field frames)" $((1 + split)) "frames presented (still, split)"
  expect_eq "$(field logo_sound)" -1 "the logo sound never plays"
  expect_eq "$(field swoosh)" 1 "the split follows the fade-in at once"
  ;;
credits_escape_in_pause)
  # The first section's pause begins after its 52nd frame; Escape held in it ends the pause
  # at once, the section moves out and the credits end.
  during='wait_line "frame 52"; sleep 0.5; xdotool keydown Escape; sleep 0.3; xdotool keyup Escape; wait $pid' \
    run_probe credits
  expect_eq "$(field frames)" 104 "frames of the first section only"
  [ "$(field longest_gap_ms)" -lt 2900 ] || fail "the pause was waited out: $report"
  ;;
credits_off_escape)
  # Without transitions each page stands three seconds; Escape held in the second page's
  # pause ends the credits after it.
  during='wait_line "frame 2"; sleep 0.5; xdotool keydown Escape; sleep 0.3; xdotool keyup Escape; wait $pid' \
    run_probe credits_off
  expect_eq "$(field frames)" 2 "pages shown"
  gap=$(field longest_gap_ms)
  [ "$gap" -ge 2900 ] && [ "$gap" -le 6000 ] || fail "first page stood $gap ms"
  echo "first page stood $gap ms"
  ;;
main_menu_vsync_off)
  # The idle main menu with the vsync setting off still waits for every frame: 120 frames
  # of its loop take two seconds at 60 a second, not a blink of a spinning core.
  run_probe main_menu
  expect_eq "$(field frames)" 120 "frames of the menu loop"
  [ "$(field loop_ms)" -ge 1500 ] || fail "the main menu ran unpaced: $report"
  echo "120 menu frames took $(field loop_ms) ms; the probe used $(field cpu_ms) ms of processor time"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"

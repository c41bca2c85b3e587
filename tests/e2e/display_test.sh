#!/usr/bin/env bash
# display_test.sh SCENARIO -- the display code in windows on virtual desktops of chosen
# sizes: the window's size, where the picture lands, and the mode the settings keep.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox

# Runs the probe on a desktop of the given size; sets $report and $window (the size of the
# program's window as the X server has it).
probe_on_desktop() {
  local desktop=$1; shift
  xvfb-run -a -s "-screen 0 ${desktop}x24 -nolisten tcp" bash -c '
    "$PROBE" "$@" > "$0/probe.out" 2>"$0/probe.err" &
    pid=$!
    for _ in $(seq 100); do
      grep -q "^picture" "$0/probe.out" 2>/dev/null && break
      sleep 0.05
    done
    xwininfo -root -tree > "$0/windows" || true
    wait $pid' "$work" "$@"
  report=$(cat "$work/probe.out")
  window=$(grep -o '"Gemlorn".* \([0-9]*x[0-9]*\)+' "$work/windows" | grep -o '[0-9]*x[0-9]*+' | head -1 | tr -d +)
}

saved_mode() { od -An -tu1 -j16 -N1 "$work/game/gm.cfg" | tr -d ' '; }

case "$1" in
single)
  probe_on_desktop 1024x768 "$work/game" 1 320 240
  expect_eq "$(head -1 <<<"$report")" "display 320 240 mode 1" "display"
  expect_eq "$window" "320x240" "window"
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 0 0 scale 1" "picture"
  expect_eq "$(saved_mode)" 1 "saved screen mode"
  ;;
double)
  probe_on_desktop 1024x768 "$work/game" 2 320 240
  expect_eq "$(head -1 <<<"$report")" "display 640 480 mode 2" "display"
  expect_eq "$window" "640x480" "window"
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 0 0 scale 2" "picture"
  expect_eq "$(saved_mode)" 2 "saved screen mode"
  ;;
double_small_desktop)
  probe_on_desktop 640x480 "$work/game" 2 320 240
  expect_eq "$(head -1 <<<"$report")" "display 320 240 mode 1" "display"
  expect_eq "$window" "320x240" "window"
  expect_eq "$(saved_mode)" 1 "the lowered mode is what the settings keep"
  ;;
centred)
  probe_on_desktop 1024x768 "$work/game" 1 100 50
  expect_eq "$(sed -n 2p <<<"$report")" "picture 100 50 at 110 95 scale 1" "picture"
  probe_on_desktop 1024x768 "$work/game" 2 100 50
  expect_eq "$(sed -n 2p <<<"$report")" "picture 100 50 at 220 190 scale 2" "doubled picture"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"

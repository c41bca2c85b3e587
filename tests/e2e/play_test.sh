#!/usr/bin/env bash
# play_test.sh SCENARIO -- plays games in a window of the test display through the play
# probe, which drives them and checks what they show (see play_probe.cpp). In the
# scenario x_keys the keys are real X key events sent to the window, on an X server of its
# own: focus moves there, and the other games must not lose their keys to it.
set -euo pipefail
if [ "$1" = x_keys ] && [ "${2:-}" != own_server ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash "$0" "$1" own_server
fi
. "$(dirname "$0")/lib.sh"
make_sandbox
[ -n "${DISPLAY:-}" ] || fail "no X display"

# Waits until the probe has said LINE COUNT times (or has ended), for up to 60 s.
wait_for_line() {
  local line=$1 count=$2
  for _ in $(seq 1200); do
    [ "$(grep -cx "$line" "$work/probe.out" 2>/dev/null || true)" -ge "$count" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "probe ended before saying '$line'"
    sleep 0.05
  done
  fail "probe never said '$line' $count times"
}

# A key held long enough to be seen by a game that polls the keyboard once a frame.
hold_key() { xdotool keydown "$1"; sleep 0.1; }

timeout 150 "$PLAY_PROBE" "$work/game" "$1" >"$work/probe.out" 2>"$work/probe.err" &
pid=$!
if [ "$1" = x_keys ]; then
  wait_for_line playing 1
  window=$(xdotool search --name '^Gemlorn$' | head -1)
  [ -n "$window" ] || fail "no game window"
  xdotool windowfocus "$window"
  hold_key Escape
  wait_for_line prompt 1
  xdotool keyup Escape
  hold_key n
  wait_for_line resumed 1
  xdotool keyup n
  hold_key Escape
  wait_for_line prompt 2
  xdotool keyup Escape
  hold_key y
  xdotool keyup y
fi
set +e
wait $pid
status=$?
set -e
cat "$work/probe.out"
expect_eq "$status" 0 "probe exit status"
grep -qx "ok $1" "$work/probe.out" || fail "probe did not finish $1"
case "$1" in
theme_*) expect_eq "$(cat "$work/messages" 2>/dev/null)" "Error loading theme!" "message"
  # The keyboard is installed without a compose table; what starts later sees none of that.
  expect_eq "$(cat "$work/message_environment")" "XCOMPOSEFILE unset" "message box environment" ;;
*) [ ! -e "$work/messages" ] || fail "unexpected message: $(cat "$work/messages")" ;;
esac

# lib.sh -- shared by the end-to-end scripts: a private copy of the game directory, a
# stand-in message box that logs instead of waiting for a click, and small assertions.

# With DEBUG_DIR set, a failing script leaves the screenshots it took there.
fail() {
  echo "FAIL: $*" >&2
  [ -z "${DEBUG_DIR:-}" ] || cp "$work"/*.png "$DEBUG_DIR"/ 2>/dev/null || true
  exit 1
}
expect_eq() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

# Makes $work with a copy of the built game in $work/game and the stand-in xmessage
# first on PATH; its log of messages is $work/messages, and of the compose-table setting
# it was started with $work/message_environment.
make_sandbox() {
  [ -n "${GAME_DIR:-}" ] && [ -x "$GAME_DIR/gemlorn" ] || fail "no built game in GAME_DIR"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$GAME_DIR" "$work/game"
  rm -f "$work/game/gm.cfg" "$work/game/gm.cfg.tmp" "$work/game/gemlorn.conf"
  mkdir -p "$work/bin"
  cat > "$work/bin/xmessage" <<XM
#!/bin/sh
for last; do :; done
printf '%s\n' "\$last" >> "$work/messages"
printf 'XCOMPOSEFILE %s\n' "\${XCOMPOSEFILE-unset}" >> "$work/message_environment"
exit 0
XM
  chmod +x "$work/bin/xmessage"
  export PATH="$work/bin:$PATH"
  # Sound goes nowhere: the library's ALSA output is routed to a null device.
  export HOME="$work/home"
  mkdir -p "$HOME"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
}

# Runs a command with a time limit; prints nothing; sets $status.
run_limited() {
  set +e
  timeout 60 "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  set -e
}

# Starts an X server of the test's own (1024 x 768, or the size given), so key presses reach
# only this test's program; exports DISPLAY. The server picks a free display number itself
# and reports it; servers starting at the same moment can settle on one number, so they
# start one at a time.
own_display() {
  local numfile="$work/display" size=${1:-1024x768}
  exec 9>"${TMPDIR:-/tmp}/gemlorn-own-display.lock"
  flock 9
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$numfile" 9>&- >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
  local tries=0
  while [ ! -s "$numfile" ] && kill -0 $xvfb_pid 2>/dev/null && [ $tries -lt 200 ]; do
    sleep 0.05; tries=$((tries + 1))
  done
  flock -u 9
  exec 9>&-
  [ -s "$numfile" ] || fail "no X server of our own"
  export DISPLAY=":$(head -1 "$numfile")"
}

# The game's window, once it has one.
game_window() { xdotool search --name '^Gemlorn$' 2>/dev/null | tail -1; }

# Presses one key long enough for a program that polls its key array once a frame, even
# on a busy machine.
press_key() {
  xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.05
}

# Runs the game and leaves it as a player would: Escape (which skips the intro, backs out
# of a menu and moves the main menu's highlight to "Exit") and Enter, until it ends or
# 60 s have passed; sets $status.
run_and_quit() {
  set +e
  "$@" >"$work/stdout" 2>"$work/stderr" &
  local pid=$! deadline=$((SECONDS + 60)) wid k
  while kill -0 $pid 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    wid=$(game_window)
    if [ -n "$wid" ]; then
      xdotool windowfocus "$wid" 2>/dev/null
      for k in Escape Escape Escape Return; do press_key $k; done
    else
      sleep 0.1
    fi
  done
  if kill -0 $pid 2>/dev/null; then
    kill $pid; wait $pid; status=124
  else
    wait $pid; status=$?
  fi
  [ $status -eq 0 ] || grep -v '^ALSA' "$work/stderr" >&2
  set -e
}

# lib.sh -- shared by the end-to-end scripts: a private copy of the game directory, a
# stand-in message box that logs instead of waiting for a click, and small assertions.

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

# Makes $work with a copy of the built game in $work/game and the stand-in xmessage
# first on PATH; its log of messages is $work/messages, and of the compose-table setting
# it was started with $work/message_environment.
make_sandbox() {
  [ -n "${GAME_DIR:-}" ] && [ -x "$GAME_DIR/gemlorn" ] || fail "no built game in GAME_DIR"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$GAME_DIR" "$work/game"
  rm -f "$work/game/gm.cfg" "$work/game/gm.cfg.tmp"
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

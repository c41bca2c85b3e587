#!/usr/bin/env bash
# command_line_test.sh SCENARIO -- the options a packager and a shell expect, run without any X
# display: a window would fail to open, so each must end before starting the library.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
[ -n "${SOURCE_DIR:-}" ] || fail "no SOURCE_DIR"
make_sandbox
unset DISPLAY
game="$work/game/gemlorn"

# The options the manual page lists under OPTIONS, one a line (without the argument an
# option takes).
manual_options() {
  awk '/^\.SH OPTIONS/ { on = 1; next } /^\.SH/ { on = 0 }
       on && prev == ".TP" && /^\.B / { sub(/^\.B /, ""); gsub(/\\-/, "-"); print $1 }
       { prev = $0 }' "$SOURCE_DIR/dist/gemlorn.6.in"
}

case "$1" in
version)
  upstream=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Version)
  upstream=${upstream%-*}
  for arg in --version --VERSION; do
    run_limited "$game" "$arg"
    expect_eq "$status" 0 "exit status of $arg"
    expect_eq "$(cat "$work/stdout")" "gemlorn $upstream" "output of $arg"
    [ ! -s "$work/stderr" ] || fail "$arg wrote to standard error: $(cat "$work/stderr")"
  done
  ;;
help)
  run_limited "$game" --help
  expect_eq "$status" 0 "exit status of --help"
  [ ! -s "$work/stderr" ] || fail "--help wrote to standard error: $(cat "$work/stderr")"
  listed=$(awk '/^  -/ { print $1 }' "$work/stdout")
  [ -n "$listed" ] || fail "--help lists no option: $(cat "$work/stdout")"
  expect_eq "$listed" "$(manual_options)" "options of --help against the manual page's"
  for option in $listed; do
    [ "$option" = -v ] && continue # the banner needs a display
    [ "$option" = -nosound ] && continue # plays
    case $option in --replay | --host* | --join*) continue ;; esac # play a file, play online
    run_limited "$game" "$option"
    expect_eq "$status" 0 "exit status of the listed $option"
  done
  ;;
unknown)
  for arg in --bogus -x nosound ""; do
    run_limited "$game" "$arg"
    expect_eq "$status" 2 "exit status of '$arg'"
    grep -qF "unknown option '$arg'" "$work/stderr" || fail "'$arg' not named: $(cat "$work/stderr")"
    [ ! -s "$work/stdout" ] || fail "'$arg' wrote to standard output"
  done
  [ ! -e "$work/game/gm.cfg" ] || fail "a refused option wrote the settings"
  ;;
replay_refused)
  # A file that is no whole replay is refused before any window opens, saying why.
  printf 'GMR\025\001\000\0041.35' >"$work/short.gmr"
  printf 'HSC\025' >"$work/scores.gmr"
  for c in "short.gmr|cut short" "scores.gmr|not a Gemlorn replay" "missing.gmr|No such file"; do
    file=${c%%|*} why=${c#*|}
    run_limited env -C "$work" "$game" --replay "$file"
    expect_eq "$status" 1 "exit status of --replay $file"
    grep -qF "$why" "$work/stderr" || fail "--replay $file: '$(cat "$work/stderr")' does not say $why"
  done
  run_limited "$game" --replay
  expect_eq "$status" 2 "exit status of --replay without a file"
  [ ! -e "$work/game/gm.cfg" ] || fail "a refused replay wrote the settings"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"

#!/usr/bin/env bash
# install_test.sh SCENARIO -- installs the built game into a scratch prefix and checks it as
# a desktop and a player would: the layout, the commands, the saves of a read-only install,
# the desktop entry, the software-centre entry and the manual pages.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
[ -n "${BUILD_DIR:-}" ] || fail "no BUILD_DIR"
make_sandbox
# Installed files are made read-only below; make them removable again on the way out.
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" || fail "install failed"
game_dir="$prefix/lib/games/gemlorn"

png_size() { python3 -c '
import struct, sys
b = open(sys.argv[1], "rb").read(24)
assert b[:8] == b"\x89PNG\r\n\x1a\n" and b[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", b[16:24]))' "$1"; }

# Runs the installed game the way a player does: through the command in games/, as a user who
# may not write the game's folder (root may write anything, so root plays as "nobody"). It
# waits for the game to end by itself; while its window is up, it is asked to leave: Escape
# skips the logo and, on the main menu, moves to "Exit", which Enter chooses.
player=()
[ "$(id -u)" -ne 0 ] || player=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# The keys go to the window named "Gemlorn", so the player gets an X server of its own, where
# no other test's game can be that window.
own_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + 30))
  until [ -s "$work/display" ]; do
    [ $SECONDS -lt $deadline ] && kill -0 "$xvfb_pid" 2>/dev/null || fail "no X server"
    sleep 0.05
  done
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
}
play_installed() {
  env "$@" "${player[@]}" "$prefix/games/gemlorn" >"$work/stdout" 2>"$work/stderr" &
  local pid=$! deadline=$((SECONDS + 60)) wid keys=(Escape Escape Return) k=0
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill "$pid"; fail "the game did not end"; }
    wid=$(xdotool search --name '^Gemlorn$' 2>/dev/null | tail -1 || true)
    if [ -n "$wid" ]; then
      xdotool windowfocus "$wid" keydown "${keys[k]}" sleep 0.08 keyup "${keys[k]}" 2>/dev/null || true
      k=$(((k + 1) % 3))
    fi
    sleep 0.3
  done
  wait "$pid" || fail "the game ended with status $?"
  [ ! -e "$work/messages" ] || fail "unexpected message: $(cat "$work/messages")"
}

case "$1" in
layout)
  for f in gemlorn gemlorn-theme gm.dat gm.gtz gm.xm; do
    [ -f "$game_dir/$f" ] || fail "no $f in the game's folder"
  done
  for c in gemlorn gemlorn-theme; do
    [ -L "$prefix/games/$c" ] || fail "games/$c is not a link"
    expect_eq "$(readlink "$prefix/games/$c")" "../lib/games/gemlorn/$c" "link of games/$c"
  done
  for s in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${s}x${s}/apps/gemlorn.png"
    [ -f "$icon" ] || fail "no ${s}x${s} icon"
    expect_eq "$(png_size "$icon")" "${s}x${s}" "size of the ${s}x${s} icon"
  done
  for f in applications/gemlorn.desktop metainfo/org.gemlorn.gemlorn.metainfo.xml \
           man/man6/gemlorn.6 man/man6/gemlorn-theme.6; do
    [ -f "$prefix/share/$f" ] || fail "no share/$f"
  done
  # The command through its link, from another folder.
  run_limited env -C "$work" "$prefix/games/gemlorn" -v
  expect_eq "$status" 1 "exit status of games/gemlorn -v"
  grep -q 'Gemlorn version 1.35' "$work/messages" || fail "no banner from games/gemlorn -v"
  run_limited "$prefix/games/gemlorn-theme"
  expect_eq "$status" 2 "exit status of games/gemlorn-theme without arguments"
  grep -q 'usage: gemlorn-theme' "$work/stderr" || fail "no usage from games/gemlorn-theme"
  ;;
readonly_saves)
  own_display
  chmod -R a-w "$game_dir"
  chmod 777 "$work" # the message stand-in logs here, whoever plays
  # The player's home; the folders under it are the game's to make.
  player_home="$work/player"
  mkdir -p "$player_home"
  cp "$HOME/.asoundrc" "$player_home/"
  [ ${#player[@]} -eq 0 ] || chown -R 65534:65534 "$player_home"
  config="$player_home/config"
  data="$player_home/data"
  play_installed HOME="$player_home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data"
  saved="$config/gemlorn/gm.cfg"
  [ -f "$saved" ] || fail "no gm.cfg under XDG_CONFIG_HOME; stderr: $(cat "$work/stderr")"
  expect_eq "$(stat -c %s "$saved")" 293 "size of the saved settings"
  expect_eq "$(stat -c %a "$config/gemlorn")" 700 "mode of the settings folder"
  [ ! -e "$game_dir/gm.cfg" ] || fail "gm.cfg written into the read-only folder"
  [ ! -e "$data" ] || fail "the scores' folder made though no game was played"
  # Read back: a volume changed in the file survives the next run's save.
  printf '\x25\x00' | dd of="$saved" bs=1 seek=9 conv=notrunc status=none
  play_installed HOME="$player_home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data"
  expect_eq "$(od -An -tu2 -j9 -N2 "$saved" | tr -d ' ')" 37 "sound volume read back"
  # Without the variables, the defaults under the home folder.
  play_installed -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$player_home"
  [ -f "$player_home/.config/gemlorn/gm.cfg" ] || fail "no gm.cfg under ~/.config/gemlorn"
  ;;
desktop_files)
  desktop-file-validate "$prefix/share/applications/gemlorn.desktop" || fail "desktop entry"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.gemlorn.gemlorn.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "metainfo: $(cat "$work/appstream.log")"
  grep -q '^Categories=Game;BlocksGame;$' "$prefix/share/applications/gemlorn.desktop" ||
    fail "categories of the desktop entry"
  for page in gemlorn gemlorn-theme; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/$page.6" \
           2>"$work/man.err") || fail "man -l $page.6"
    [ ! -s "$work/man.err" ] || fail "warnings from $page.6: $(cat "$work/man.err")"
    for heading in NAME SYNOPSIS DESCRIPTION "SEE ALSO"; do
      grep -q "^$heading" <<<"$text" || fail "$page.6 has no $heading"
    done
  done
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man6/gemlorn.6" 2>/dev/null)
  for words in "~/.config/gemlorn/gm.cfg" "~/.local/share/gemlorn/gm.hs" "-nosound"; do
    grep -qF -- "$words" <<<"$text" || fail "gemlorn.6 does not tell $words"
  done
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"

#!/usr/bin/env bash
# install_test.sh SCENARIO -- installs the built game into a scratch prefix (never the one the
# build was configured with) and checks it as a desktop and a player would: the layout, the
# commands, the saves of a read-only install and of one root may write, the window's class
# and icon, the desktop entry, the software-centre entry and the manual pages.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
[ -n "${BUILD_DIR:-}" ] || fail "no BUILD_DIR"
make_sandbox
# Installed files are made read-only below; make them removable again on the way out.
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" || fail "install failed"
# Other tests install from the same build into prefixes of their own; the manifest is kept
# at once and compared below the prefix.
sed 's|^.*/prefix/||' "$BUILD_DIR/install_manifest.txt" | sort >"$work/manifest.txt"
game_dir="$prefix/lib/games/gemlorn"
data_dir="$prefix/share/games/gemlorn"
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
[ "$configured" != "$prefix" ] || fail "the scratch prefix is the configured one"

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
  for f in gemlorn gemlorn-theme gemlorn-replay installed; do
    [ -f "$game_dir/$f" ] && [ ! -L "$game_dir/$f" ] || fail "no $f in the game's folder"
  done
  # The data lies in the data folder; the game's folder reaches it through relative links.
  for f in gm.dat gm.gtz gm.xm cavern.gtz cavern.xm aurora.gtz aurora.xm; do
    [ -f "$data_dir/$f" ] && [ ! -L "$data_dir/$f" ] || fail "no $f in the data folder"
    [ -L "$game_dir/$f" ] || fail "$f in the game's folder is not a link"
    expect_eq "$(readlink "$game_dir/$f")" "../../../share/games/gemlorn/$f" "link of $f"
    cmp -s "$game_dir/$f" "$data_dir/$f" || fail "the link of $f does not reach it"
  done
  for c in gemlorn gemlorn-theme gemlorn-replay; do
    [ -L "$prefix/games/$c" ] || fail "games/$c is not a link"
    expect_eq "$(readlink "$prefix/games/$c")" "../lib/games/gemlorn/$c" "link of games/$c"
  done
  # Every file and link the install made is in its manifest, and nothing else.
  (cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$work/installed.txt"
  diff "$work/manifest.txt" "$work/installed.txt" >"$work/manifest.diff" ||
    fail "install_manifest.txt against the install: $(cat "$work/manifest.diff")"
  for s in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${s}x${s}/apps/gemlorn.png"
    [ -f "$icon" ] || fail "no ${s}x${s} icon"
    expect_eq "$(png_size "$icon")" "${s}x${s}" "size of the ${s}x${s} icon"
    # Decoded in full by the imaging module: transparent corners, an opaque middle.
    /usr/bin/python3 -c '
import sys
from PIL import Image
i = Image.open(sys.argv[1]); i.load()
assert i.mode == "RGBA", i.mode
s = i.size[0]
assert i.getpixel((0, 0))[3] == 0 and i.getpixel((s - 1, s - 1))[3] == 0, "corners"
assert i.getpixel((s // 2, s // 2))[3] == 255, "middle"' "$icon" || fail "the ${s}x${s} icon"
  done
  svg="$prefix/share/icons/hicolor/scalable/apps/gemlorn.svg"
  /usr/bin/python3 -c '
import sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
assert root.get("viewBox") == "0 0 256.00 256.00", root.get("viewBox")
assert len(root.findall(".//{http://www.w3.org/2000/svg}polygon")) >= 10' "$svg" ||
    fail "the scalable icon"
  for f in applications/gemlorn.desktop metainfo/org.gemlorn.gemlorn.metainfo.xml \
           man/man6/gemlorn.6 man/man6/gemlorn-theme.6 man/man6/gemlorn-replay.6; do
    [ -f "$prefix/share/$f" ] || fail "no share/$f"
  done
  # The command through its link, from another folder.
  run_limited env -C "$work" "$prefix/games/gemlorn" -v
  expect_eq "$status" 1 "exit status of games/gemlorn -v"
  grep -q 'Gemlorn version 1.35' "$work/messages" || fail "no banner from games/gemlorn -v"
  run_limited "$prefix/games/gemlorn-theme"
  expect_eq "$status" 2 "exit status of games/gemlorn-theme without arguments"
  grep -q 'usage: gemlorn-theme' "$work/stderr" || fail "no usage from games/gemlorn-theme"
  run_limited "$prefix/games/gemlorn-replay"
  expect_eq "$status" 2 "exit status of games/gemlorn-replay without arguments"
  grep -q 'usage: gemlorn-replay' "$work/stderr" || fail "no usage from games/gemlorn-replay"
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
moved_prefix)
  # Played from the scratch prefix as root, who may write anything, and as a plain user: the
  # installed folders stay as they were installed, and the saves go to each player's home.
  own_display
  chmod 777 "$work"
  find "$prefix" -printf '%p %s %T@\n' | sort >"$work/before.txt"
  root_home="$work/root-home"
  mkdir -p "$root_home" && cp "$HOME/.asoundrc" "$root_home/"
  player=()
  play_installed -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$root_home"
  [ -f "$root_home/.config/gemlorn/gm.cfg" ] || fail "root's settings not in root's home"
  if [ "$(id -u)" -eq 0 ]; then
    player_home="$work/player"
    mkdir -p "$player_home" && cp "$HOME/.asoundrc" "$player_home/"
    chown -R 65534:65534 "$player_home"
    player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    play_installed -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$player_home"
    [ -f "$player_home/.config/gemlorn/gm.cfg" ] || fail "the player's settings not in their home"
  fi
  find "$prefix" -printf '%p %s %T@\n' | sort >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >"$work/written.diff" ||
    fail "playing changed the installed folders: $(cat "$work/written.diff")"
  # The manual pages name the folders of this install, not the configured ones.
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man6/gemlorn.6" 2>/dev/null)
  for path in "$game_dir/gemlorn" "$data_dir/gm.dat" "$data_dir/*.gtz"; do
    grep -qF -- "$path" <<<"$text" || fail "gemlorn.6 does not name $path"
  done
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man6/gemlorn-theme.6" 2>/dev/null)
  grep -qF -- "$data_dir" <<<"$text" || fail "gemlorn-theme.6 does not name $data_dir"
  [ -z "$configured" ] || ! grep -rqF -- "$configured/lib/games" "$prefix/share/man" ||
    fail "a manual page names the configured prefix $configured"
  ;;
window_class)
  # What a dock matches the running game's window with, against what the desktop entry says.
  own_display
  chmod 777 "$work"
  mkdir -p "$work/home-w" && cp "$HOME/.asoundrc" "$work/home-w/"
  HOME="$work/home-w" "$prefix/games/gemlorn" -nosound >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  # The library makes its window anew when it sets the first display mode: the one to read
  # is the window that has its hints.
  deadline=$((SECONDS + 60))
  class= hints=
  until grep -q 'icon' <<<"$hints"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$game_pid" 2>/dev/null ||
      fail "no window with hints (class: $class; hints: $hints)"
    sleep 0.1
    wid=$(xdotool search --name '^Gemlorn$' 2>/dev/null | tail -1 || true)
    [ -n "$wid" ] || continue
    class=$(xprop -id "$wid" WM_CLASS 2>/dev/null || true)
    hints=$(xprop -id "$wid" WM_HINTS 2>/dev/null || true)
  done
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  wanted=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/gemlorn.desktop")
  expect_eq "$wanted" gemlorn "StartupWMClass of the desktop entry"
  expect_eq "$class" "WM_CLASS(STRING) = \"$wanted\", \"Gemlorn\"" "class of the window"
  grep -q 'bitmap id # to use for icon' <<<"$hints" || fail "the window has no icon: $hints"
  grep -q 'bitmap id # of mask for icon' <<<"$hints" || fail "the icon has no mask: $hints"
  ;;
desktop_files)
  desktop-file-validate "$prefix/share/applications/gemlorn.desktop" || fail "desktop entry"
  metainfo="$prefix/share/metainfo/org.gemlorn.gemlorn.metainfo.xml"
  appstreamcli validate --pedantic --no-net "$metainfo" \
    >"$work/appstream.log" 2>&1 || fail "metainfo: $(cat "$work/appstream.log")"
  # The entry's release is the changelog's: version, day and words; its screenshots are the
  # README's pictures, which are in the source tree at the path their address ends in.
  [ -n "${SOURCE_DIR:-}" ] || fail "no SOURCE_DIR"
  /usr/bin/python3 - "$metainfo" "$SOURCE_DIR" <<'PY' || fail "metainfo against the source tree"
import email.utils, os, re, subprocess, sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
source = sys.argv[2]
def field(name):
    return subprocess.run(["dpkg-parsechangelog", "-l", source + "/debian/changelog", "-S", name],
                          check=True, capture_output=True, text=True).stdout.strip()
words = lambda text: " ".join(text.replace("*", " ").split())
release = root.find("releases/release")
assert release.get("version") == field("Version"), (release.get("version"), field("Version"))
day = email.utils.parsedate_to_datetime(field("Date")).date().isoformat()
assert release.get("date") == day, (release.get("date"), day)
told = words(" ".join(p.text for p in release.findall("description/p")))
changes = field("Changes").split("\n.\n", 1)[-1]  # the entries, after the heading line
assert told == words(changes), (told, words(changes))
assert root.find("project_license").text == "MIT"
readme = open(source + "/README.md").read()
shots = [(s.find("caption").text, s.find("image").text) for s in root.findall("screenshots/screenshot")]
assert shots, "no screenshots"
for caption, url in shots:
    path = re.sub(r"^https://[^/]+/", "", url)
    assert os.path.isfile(os.path.join(source, path)), path
    assert "![%s](%s)" % (caption, path) in readme, (caption, path)
PY
  grep -q '^StartupWMClass=gemlorn$' "$prefix/share/applications/gemlorn.desktop" ||
    fail "the desktop entry names no window class"
  grep -q '^Categories=Game;BlocksGame;$' "$prefix/share/applications/gemlorn.desktop" ||
    fail "categories of the desktop entry"
  for page in gemlorn gemlorn-theme gemlorn-replay; do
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

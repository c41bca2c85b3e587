#!/usr/bin/env bash
# package.sh [OUT_DIR] -- builds the Debian package from a clean copy of the committed tree,
# checks it with lintian, installs it with apt-get and plays it as a player would: the
# version banner, and a run whose settings land in the player's home. Leaves the package,
# the build log, lintian's report and the file list in OUT_DIR (default build-deb/), and
# removes the installed package again unless KEEP_INSTALLED=1. Needs root or sudo.
# Slow (a whole package build): not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# APT_LOCK names a lock file to hold around package installs, where several builds share
# one machine.
apt_get() {
  local lock=()
  [ -z "${APT_LOCK:-}" ] || lock=(flock "$APT_LOCK")
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${lock[@]}" apt-get "$@"
}

# A clean tree: exactly what is committed, unpacked into a scratch folder.
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
tree="$scratch/gemlorn-${version%-*}"
mkdir "$tree"
git archive HEAD | tar -x -C "$tree"

echo "== build dependencies"
apt_get install -y -qq --no-install-recommends dpkg-dev debhelper lintian xvfb xauth x11-utils >/dev/null
(cd "$tree" && apt_get build-dep -y -qq ./ >/dev/null)

echo "== dpkg-buildpackage -us -uc -b"
(cd "$tree" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log"; echo "package build failed (log: $out/build.log)"; exit 1; }
deb="gemlorn_${version}_$(dpkg --print-architecture).deb"
cp "$scratch/$deb" "$out/"
echo "built $deb"

echo "== lintian"
lintian --info --display-info "$out/$deb" | tee "$out/lintian.txt" || true
errors=$(grep -c '^E:' "$out/lintian.txt" || true)
echo "lintian errors: $errors"

echo "== files"
dpkg-deb -c "$out/$deb" | awk '{ $2 = $3 = $4 = $5 = ""; print }' | sed 's/  */ /g' |
  tee "$out/files.txt"

echo "== apt-get install ./$deb"
(cd "$out" && apt_get install -y -qq "./$deb" >/dev/null)
dpkg-query -W gemlorn

# The game shows its banner in a message box on an X display: a display of its own, and a
# message box that prints instead of waiting for a click (the library prints the text as well).
display=60
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.1
done
mkdir "$scratch/bin"
printf '#!/bin/sh\nfor last; do :; done\nprintf "message box: %%s" "$last"\n' >"$scratch/bin/xmessage"
chmod 755 "$scratch" "$scratch/bin" "$scratch/bin/xmessage"
# A player's PATH holds the games folder (root's does not).
player_path="$scratch/bin:/usr/games:$PATH"

echo "== gemlorn -v"
set +e
DISPLAY=":$display" PATH="$player_path" gemlorn -v
echo "exit status $?"
set -e

# Plays as the player "nobody" with a home of its own; root's run must not write into the
# installed folder either. Until the menus are in, the game starts and ends by itself; a
# window that stays is asked to leave through the main menu's Exit.
play_as() {
  local home=$1; shift
  env HOME="$home" DISPLAY=":$display" PATH="$player_path" "$@" gemlorn -nosound &
  local pid=$! keys=(Escape Escape Return) k=0 deadline=$((SECONDS + 60)) wid
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill "$pid"; echo "the game did not end"; return 1; }
    if command -v xdotool >/dev/null; then
      wid=$(DISPLAY=":$display" xdotool search --name '^Gemlorn$' 2>/dev/null | head -1 || true)
      [ -z "$wid" ] || DISPLAY=":$display" xdotool windowfocus "$wid" keydown "${keys[k]}" \
        sleep 0.08 keyup "${keys[k]}" 2>/dev/null || true
      k=$(((k + 1) % 3))
    fi
    sleep 0.3
  done
  wait "$pid"
}
echo "== a player's run"
player_home="$scratch/player"
mkdir "$player_home" && chown 65534:65534 "$player_home"
play_as "$player_home" "${sudo[@]}" setpriv --reuid=65534 --regid=65534 --clear-groups
ls -l "$player_home/.config/gemlorn/gm.cfg"
mkdir "$scratch/root-home"
play_as "$scratch/root-home" "${sudo[@]}"
ls -A /usr/lib/games/gemlorn
[ ! -e /usr/lib/games/gemlorn/gm.cfg ] || { echo "root's run wrote into the installed folder"; exit 1; }
ls -l "$scratch/root-home/.config/gemlorn/gm.cfg"

if [ "${KEEP_INSTALLED:-0}" != 1 ]; then
  apt_get remove -y -qq gemlorn >/dev/null
  echo "== removed the package again"
fi
[ "$errors" -eq 0 ]

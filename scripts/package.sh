#!/usr/bin/env bash
# package.sh [OUT_DIR] -- builds the Debian source and binary packages from a clean copy of the
# committed tree, checks them all with lintian, installs the package with apt-get and plays it
# as a player and as root would: the version, and runs whose settings land in each player's
# home while the installed folders stay untouched. Leaves the source package (.dsc and its
# tarball), the .deb and its -dbgsym package, the .changes and .buildinfo, the build log,
# lintian's report and the file list in OUT_DIR (default build-deb/), and removes the installed
# package again unless KEEP_INSTALLED=1. Needs root or sudo. Fails on any lintian error or
# warning that debian/source/lintian-overrides or debian/gemlorn.lintian-overrides does not
# explain. Slow (a whole package build): not part of the test command.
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
# Runs a command as the unprivileged user "nobody" when we are root (lintian and the player
# want a plain user), else as ourselves.
as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}

# Installs those of the packages named that are not installed; never upgrades one that is
# (the machine's dpkg, perl and compilers stay as they are), though apt may have to raise a
# package that a missing one depends on, which it says.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  [ ${#missing[@]} -ne 0 ] || return 0
  echo "installing: ${missing[*]}"
  local raised
  raised=$(apt_get install -s --no-upgrade --no-install-recommends "${missing[@]}" |
           sed -n 's/^Inst \([^ ]*\) \[\([^]]*\)\] (\([^ ]*\).*/\1 \2 -> \3/p')
  [ -z "$raised" ] || printf 'apt raises, for their dependants:\n%s\n' "$raised"
  apt_get install -y -qq --no-upgrade --no-install-recommends "${missing[@]}" >/dev/null
}

# A clean tree: exactly what is committed, unpacked into a scratch folder.
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
tree="$scratch/gemlorn-$version"
mkdir "$tree"
git archive HEAD | tar -x -C "$tree"

echo "== build tools"
# The build's own tools, then what debian/control asks for, by name.
install_missing dpkg-dev debhelper lintian xvfb xauth x11-utils xdotool
build_deps=$(cd "$tree" && dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
             sed 's/([^)]*)//g; s/|[^ ]*//g' || true)
# shellcheck disable=SC2086
[ -z "$build_deps" ] || install_missing $(sed 's/debhelper-compat/debhelper/' <<<"$build_deps")
(cd "$tree" && dpkg-checkbuilddeps)

echo "== dpkg-buildpackage -us -uc (source and binary)"
(cd "$tree" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log"; echo "package build failed (log: $out/build.log)"; exit 1; }
arch=$(dpkg --print-architecture)
deb="gemlorn_${version}_${arch}.deb"
changes="gemlorn_${version}_${arch}.changes"
products=("gemlorn_${version}.dsc" "gemlorn_${version}.tar.xz" "$deb"
          "gemlorn-dbgsym_${version}_${arch}.deb" "$changes" "gemlorn_${version}_${arch}.buildinfo")
for f in "${products[@]}"; do
  [ -f "$scratch/$f" ] || { echo "the build made no $f"; exit 1; }
  cp "$scratch/$f" "$out/"
done
echo "built: ${products[*]}"

echo "== lintian -I --pedantic"
# Every override says why, on the comment lines above it.
for o in "$tree/debian/source/lintian-overrides" "$tree/debian/gemlorn.lintian-overrides"; do
  [ -f "$o" ] || continue
  awk -v f="${o#"$tree"/}" '/^#/ { why = 1; next } /^[[:space:]]*$/ { why = 0; next }
       !why { print f ": override without a reason: " $0; bad = 1 } END { exit bad }' "$o"
done
# The .changes names the source package, both binary packages and the .buildinfo.
lintian_home="$scratch/lintian-home"
mkdir "$lintian_home"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$lintian_home"
chmod -R a+rX "$out"
set +e
(cd "$out" && as_player env HOME="$lintian_home" lintian -I --pedantic --fail-on error,warning \
   "$changes") >"$out/lintian.txt"
lintian_status=$?
set -e
[ -s "$out/lintian.txt" ] && cat "$out/lintian.txt" || echo "(no tags)"
# Status 1 means tags at the levels named; anything else but 0 means lintian could not check.
[ "$lintian_status" -le 1 ] || { echo "lintian failed to run (status $lintian_status)"; exit 1; }
errors=$(grep -c '^E:' "$out/lintian.txt" || true)
warnings=$(grep -c '^W:' "$out/lintian.txt" || true)
echo "lintian: $errors errors, $warnings warnings"

echo "== files"
dpkg-deb -c "$out/$deb" | awk '{ $2 = $3 = $4 = $5 = ""; print }' | sed 's/  */ /g' |
  tee "$out/files.txt"

echo "== apt-get install ./$deb"
(cd "$out" && apt_get install -y -qq --no-upgrade "./$deb" >/dev/null)
dpkg-query -W gemlorn

echo "== gemlorn --version"
got=$(env -u DISPLAY /usr/games/gemlorn --version)
echo "$got"
[ "$got" = "gemlorn $version" ] || { echo "expected 'gemlorn $version'"; exit 1; }

# A display of its own, with -noreset (a short-lived client can otherwise catch the server
# resetting), and a message box that prints instead of waiting for a click.
display=60
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.1
done
mkdir "$scratch/bin"
printf '#!/bin/sh\nfor last; do :; done\nprintf "message box: %%s\\n" "$last"\n' >"$scratch/bin/xmessage"
chmod 755 "$scratch/bin" "$scratch/bin/xmessage"
# A player's PATH holds the games folder (root's does not).
player_path="$scratch/bin:/usr/games:$PATH"

echo "== gemlorn -v"
set +e
DISPLAY=":$display" PATH="$player_path" gemlorn -v
echo "exit status $?"
set -e

# Plays until the game ends: while its window is up, it is asked to leave (Escape skips the
# logo and moves the main menu to Exit, which Enter chooses).
play_as() {
  local home=$1; shift
  env HOME="$home" DISPLAY=":$display" PATH="$player_path" "$@" gemlorn -nosound &
  local pid=$! keys=(Escape Escape Return) k=0 deadline=$((SECONDS + 60)) wid
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill "$pid"; echo "the game did not end"; return 1; }
    wid=$(DISPLAY=":$display" xdotool search --name '^Gemlorn$' 2>/dev/null | tail -1 || true)
    [ -z "$wid" ] || DISPLAY=":$display" xdotool windowfocus "$wid" keydown "${keys[k]}" \
      sleep 0.08 keyup "${keys[k]}" 2>/dev/null || true
    k=$(((k + 1) % 3))
    sleep 0.3
  done
  wait "$pid"
}
installed_state() {
  find /usr/lib/games/gemlorn /usr/share/games/gemlorn -printf '%p %s %T@\n' | sort
}
installed_state >"$scratch/before.txt"
echo "== a player's run"
player_home="$scratch/player"
mkdir "$player_home" && chown 65534:65534 "$player_home"
play_as "$player_home" "${sudo[@]}" setpriv --reuid=65534 --regid=65534 --clear-groups
ls -l "$player_home/.config/gemlorn/gm.cfg"
echo "== root's run"
mkdir "$scratch/root-home"
play_as "$scratch/root-home" "${sudo[@]}"
ls -l "$scratch/root-home/.config/gemlorn/gm.cfg"
installed_state >"$scratch/after.txt"
diff "$scratch/before.txt" "$scratch/after.txt" ||
  { echo "playing wrote into the installed folders"; exit 1; }
ls -A /usr/lib/games/gemlorn

if [ "${KEEP_INSTALLED:-0}" != 1 ]; then
  apt_get remove -y -qq gemlorn >/dev/null
  echo "== removed the package again"
fi
[ "$lintian_status" -eq 0 ] && [ "$errors" -eq 0 ] && [ "$warnings" -eq 0 ] ||
  { echo "lintian reported errors or warnings (see $out/lintian.txt)"; exit 1; }
echo "package.sh: all passed"

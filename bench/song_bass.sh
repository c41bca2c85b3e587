#!/usr/bin/env bash
# song_bass.sh [GAME_DIR] -- how much of each shipped song's energy lies below 150 Hz, and
# its peak: each song is rendered for 30 s through the game's music player
# (gemlorn_song_render) and measured with sox, the whole signal against a steep 150 Hz
# low-pass of it. A figure, not a test. Build first (cmake with -DGEMLORN_BENCHMARKS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/game}")
render=$PWD/build/bench/gemlorn_song_render
[ -x "$render" ] || { echo "build the benchmarks first" >&2; exit 1; }
command -v sox >/dev/null || { echo "needs sox (scripts/deps.sh test)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rms() { sox "$1" -n "${@:2}" stat 2>&1 | awk '/RMS     amplitude/ {print $3}'; }
printf '%-20s %12s %10s\n' song "below 150 Hz" "peak"
for song in gm.dat#menu_music gm.dat#highs_music gm.xm cavern.xm aurora.xm; do
  (cd "$game" && "$render" "$song" 30 "$work/song.wav")
  all=$(rms "$work/song.wav")
  low=$(rms "$work/song.wav" sinc -t 20 -150)
  peak=$(sox "$work/song.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {max=$3} /Minimum amplitude/ {min=-$3} END {print (max > min ? max : min)}')
  awk -v s="$song" -v a="$all" -v l="$low" -v p="$peak" \
    'BEGIN {printf "%-20s %11.0f %% %10.2f\n", s, 100 * (l / a) ^ 2, p}'
done

#!/usr/bin/env bash
# arena.sh [GAMES] -- how strong each level of the computer player is and what its thinking
# costs: Hard against Easy and Normal against Easy in Battle Last Out, GAMES games each
# (default 100), the sides swapped for half of them, with the share won and the decision
# times the arena measured. Figures, not tests.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-100}
arena=build/bench/gemlorn_arena
[ -x "$arena" ] || { echo "build first: cmake --build build" >&2; exit 1; }
half=$((games / 2))
for strong in hard normal; do
  a=$("$arena" --mode battle-last-out --p1 "$strong" --p2 easy --games $half --seed 1 | tail -1)
  b=$("$arena" --mode battle-last-out --p1 easy --p2 "$strong" --games $((games - half)) --seed 2 | tail -1)
  won=$(( $(sed -E 's/^arena: p1 ([0-9]+) wins.*/\1/' <<<"$a") + $(sed -E 's/.*p2 ([0-9]+) wins.*/\1/' <<<"$b") ))
  echo "$strong against easy: $won of $games won ($((100 * won / games)) %)"
  echo "  as player 1: $a"
  echo "  as player 2: $b"
done

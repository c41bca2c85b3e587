#!/usr/bin/env bash
# arena_test.sh -- the arena's games follow from the seed alone, it prints one line a game
# and the summary line, and it refuses what it does not know.
set -euo pipefail
arena=$1
run() { "$arena" --mode battle-last-out --p1 hard --p2 easy --games 4 --seed "$1"; }
first=$(run 9) second=$(run 9) other=$(run 10)
[ "$(head -n -1 <<<"$first")" = "$(head -n -1 <<<"$second")" ] || { echo "seed 9 played two ways"; exit 1; }
[ "$(head -n -1 <<<"$first")" != "$(head -n -1 <<<"$other")" ] || { echo "seeds 9 and 10 played alike"; exit 1; }
[ "$(wc -l <<<"$first")" -eq 5 ] || { echo "not one line a game and a summary:"; echo "$first"; exit 1; }
grep -Eq '^arena: p1 [0-9]+ wins, p2 [0-9]+ wins, [0-9]+ draws; decision mean [0-9]+ us, max [0-9]+ us$' \
  <<<"$(tail -n 1 <<<"$first")" || { echo "bad summary: $(tail -n 1 <<<"$first")"; exit 1; }
for bad in "--mode frenzy" "--p1 expert" "--games x" "--seed"; do
  # shellcheck disable=SC2086
  if "$arena" --mode battle-last-out --p1 hard --p2 easy --games 1 --seed 1 $bad >/dev/null 2>&1; then
    echo "accepted $bad"; exit 1
  fi
done
echo "arena: same seed, same games"

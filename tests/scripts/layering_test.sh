#!/usr/bin/env bash
# layering_test.sh -- the include check passes on the source tree and refuses, one planted
# include at a time, every kind of include the layering table forbids: a folder reaching one
# above it or beside it, a file outside the hand-over reaching back up, two modules or two
# folders that include each other, and an exception no file needs any more.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$root" >/dev/null || { echo "FAIL: the source tree breaks its own layering"; exit 1; }

tree="$scratch/tree"
fresh_tree() {
  rm -rf "$tree" && mkdir -p "$tree"
  cp "$root/HACKING.md" "$tree/" && cp -r "$root/src" "$tree/"
}

failed=0
fail() { echo "FAIL: $1"; cat "$scratch/out"; failed=1; }

# Runs the check on the scratch tree; $1 the name, $2 pass or refuse, $3 a text the output must
# hold when it refuses.
expect() {
  local name=$1 want=$2 mention=${3-} got
  if "$check" "$tree" >"$scratch/out" 2>&1; then got=pass; else got=refuse; fi
  if [ "$got" != "$want" ]; then
    fail "$name: expected $want, got $got"
  elif [ "$got" = refuse ] && [ -n "$mention" ] && ! grep -qF -- "$mention" "$scratch/out"; then
    fail "$name: the refusal does not say '$mention'"
  fi
}

# Adds `#include "HEADER"` to FILE under src/ (making it when it is not there) and echoes
# "src/FILE:LINE", the place the refusal must name.
plant() {
  local file=$1 header=$2
  [ -e "$tree/src/$file" ] || printf '// planted\n#include <allegro.h>\n' >"$tree/src/$file"
  printf '#include "%s"\n' "$header" >>"$tree/src/$file"
  echo "src/$file:$(wc -l <"$tree/src/$file")"
}

# name | file under src/ the include goes into | the include | expect: pass or refuse
cases=(
  "leaf sound reaches the rules|sound/bad.cpp|core/game.h|refuse"
  "leaf store reaches the theme|store/bad.h|theme/theme.h|refuse"
  "rules reach start-up|core/bad.cpp|shell/startup.h|refuse"
  "game mode reaches start-up|modes/bad.cpp|shell/startup.h|refuse"
  "the display reaches the front-end data|display/bad.cpp|theme/front_data.h|refuse"
  "the pictures reach the settings|bitmap/bad.cpp|store/config.h|refuse"
  "rules reach the play loops|core/bad.cpp|modes/play.h|refuse"
  "front end reaches start-up|menu/bad.cpp|shell/startup.h|refuse"
  "another file of a game enters the score screens|modes/bad.cpp|menu/score_screens.h|refuse"
  "include without its folder|gfx/bad.cpp|font.h|refuse"
  "drawing runs the rules|gfx/ok.cpp|core/runs.h|pass"
  "a game's end enters the score screens|modes/play.cpp|menu/score_screens.h|pass"
  "theme reaches the display|theme/ok.cpp|display/display.h|pass"
  "a game draws with the fonts|modes/ok.cpp|bitmap/font.h|pass"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name file header want <<<"$entry"
  fresh_tree
  where=$(plant "$file" "$header")
  expect "$name" "$want" "$where:"
done

# The rules never draw: the playfield's header refused in every file of the rules (but one
# whose include of it is still listed as an exception). All are planted at once: the check
# names every include it refuses.
fresh_tree
wanted=()
for path in "$root"/src/core/*.h "$root"/src/core/*.cpp; do
  grep -q '"gfx/playfield.h"' "$path" && continue
  wanted+=("$(plant "core/${path##*/}" gfx/playfield.h): core may not include \"gfx/playfield.h\"")
done
expect "the rules include the playfield's header" refuse
for want in "${wanted[@]}"; do
  grep -qF -- "$want" "$scratch/out" || fail "the rules draw unnoticed: no '$want'"
done

# Nothing reaches up or sideways: a new file of each folder including a header of each folder
# above it or on its floor, the floors from the leaves up; again all at once.
floors=("sound store" "display bitmap" "theme" "core" "gfx" "modes" "menu" "shell")
fresh_tree
wanted=()
for ((low = 0; low < ${#floors[@]}; low++)); do
  for ((high = low; high < ${#floors[@]}; high++)); do
    for from in ${floors[$low]}; do
      for to in ${floors[$high]}; do
        [ "$from" = "$to" ] && continue
        header=$(cd "$root/src" && ls "$to"/*.h | head -1)
        wanted+=("$(plant "$from/up_to_$to.cpp" "$header"): $from may not include \"$header\"")
      done
    done
  done
done
expect "folders reach up or sideways" refuse
for want in "${wanted[@]}"; do
  grep -qF -- "$want" "$scratch/out" || fail "a reach up or sideways unnoticed: no '$want'"
done

# Two modules, or a ring of three, in one folder that include each other: the table has
# nothing against it, the loop check has.
fresh_tree
plant gfx/ring_a.h gfx/ring_b.h >/dev/null
plant gfx/ring_b.cpp gfx/ring_a.h >/dev/null
expect "two modules include each other" refuse "modules that include each other: "
grep -q 'src/gfx/ring_a.h:3 includes "gfx/ring_b.h"' "$scratch/out" &&
  grep -q 'src/gfx/ring_b.cpp:3 includes "gfx/ring_a.h"' "$scratch/out" ||
  fail "the two-module loop is not shown by its includes"
fresh_tree
plant store/ring_a.cpp store/ring_b.h >/dev/null
plant store/ring_b.cpp store/ring_c.h >/dev/null
plant store/ring_c.cpp store/ring_a.h >/dev/null
expect "three modules include each other in a ring" refuse "modules that include each other: "

# Two folders that the table lets reach each other still may not both do it.
fresh_tree
sed -i 's/^| `sound` |.*/| `sound` | `store` |/; s/^| `store` |.*/| `store` | `sound` |/' "$tree/HACKING.md"
plant sound/ring.cpp store/config.h >/dev/null
expect "one of two folders reaches the other" pass
plant store/ring.cpp sound/sound.h >/dev/null
expect "two folders include each other" refuse "folders that include each other: "

# An exception whose include has gone must go too, so the list only shrinks.
fresh_tree
sed -i '/#include "menu\/menu.h"/d' "$tree/src/modes/play.cpp"
expect "an exception no file needs" refuse "modes/play.cpp → menu/menu.h is no include any more"

# Without the table there is nothing to check against: that is a failure, not a pass.
fresh_tree
echo "# Hacking" >"$tree/HACKING.md"
expect "a HACKING.md without the layering table" refuse

[ $failed -eq 0 ] && echo "layering: all cases behave"
exit $failed

#!/usr/bin/env bash
# layering_test.sh -- the include check passes on the source tree and refuses, one planted
# include at a time, every kind of include the layering table forbids.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$root" >/dev/null || { echo "FAIL: the source tree breaks its own layering"; exit 1; }

# name | file planted under src/ | the include it holds | expect: pass or refuse
cases=(
  "leaf sound reaches the rules|sound/bad.cpp|core/game.h|refuse"
  "leaf store reaches the theme|store/bad.h|theme/theme.h|refuse"
  "rules reach start-up|core/bad.cpp|shell/startup.h|refuse"
  "game mode reaches start-up|modes/bad.cpp|shell/startup.h|refuse"
  "the display reaches the front-end data|display/bad.cpp|theme/front_data.h|refuse"
  "rules reach the play loops|core/bad.cpp|modes/play.h|refuse"
  "include without its folder|gfx/bad.cpp|font.h|refuse"
  "drawing runs the rules|gfx/ok.cpp|core/runs.h|pass"
  "game mode enters the menus|modes/ok.cpp|menu/score_screens.h|pass"
  "front end reaches start-up|menu/ok.cpp|shell/startup.h|pass"
  "theme reaches the display|theme/ok.cpp|display/display.h|pass"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file header expect <<<"$entry"
  rm -rf "$scratch/tree" && mkdir -p "$scratch/tree"
  cp "$root/HACKING.md" "$scratch/tree/" && cp -r "$root/src" "$scratch/tree/"
  printf '// planted\n#include <allegro.h>\n#include "%s"\n' "$header" >"$scratch/tree/src/$file"
  if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then got=pass; else got=refuse; fi
  if [ "$got" != "$expect" ]; then
    echo "FAIL: $name: expected $expect, got $got"; cat "$scratch/out"; failed=1
  elif [ "$got" = refuse ] && ! grep -q "^src/$file:3:" "$scratch/out"; then
    echo "FAIL: $name: the refusal does not name src/$file:3"; cat "$scratch/out"; failed=1
  fi
done

# Without the table there is nothing to check against: that is a failure, not a pass.
rm -rf "$scratch/tree" && mkdir -p "$scratch/tree" && cp -r "$root/src" "$scratch/tree/"
echo "# Hacking" >"$scratch/tree/HACKING.md"
if "$check" "$scratch/tree" >/dev/null 2>&1; then
  echo "FAIL: a HACKING.md without the layering table passed"; failed=1
fi

[ $failed -eq 0 ] && echo "layering: all cases behave"
exit $failed

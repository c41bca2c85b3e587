#!/usr/bin/env bash
# check_includes.sh -- fails when a file under src/ includes a header across a seam that the
# layering table in HACKING.md does not allow. The table is read from HACKING.md itself, so
# the document and the check cannot drift apart.
#
# Usage: scripts/check_includes.sh [ROOT]   (ROOT defaults to the repository)
# Prints one line per forbidden include and exits 1 if there is any.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
table_file="$root/HACKING.md"

# The rows between the "## Layering" heading and the next heading: "| `sub` | what |".
declare -A allowed=()
while IFS= read -r row; do
  sub=$(sed -n 's/^| *`\([a-z]*\)` *|.*/\1/p' <<<"$row")
  [ -n "$sub" ] || continue
  rule=$(cut -d'|' -f3 <<<"$row")
  if grep -q 'everything' <<<"$rule"; then
    allowed[$sub]='*'
  else
    allowed[$sub]=" $( (grep -o '`[a-z_/.]*`' <<<"$rule" || true) | tr -d '`' | tr '\n' ' ')"
  fi
done < <(sed -n '/^## Layering/,/^## [^L]/p' "$table_file")

if [ ${#allowed[@]} -eq 0 ]; then
  echo "check_includes: no layering table under '## Layering' in $table_file" >&2
  exit 1
fi

# May a file of subsystem $1 include header $2 (written "folder/name.h")?
may_include() {
  local sub=$1 header=$2 target=${2%%/*}
  [ "$target" = "$sub" ] && return 0
  local rule=${allowed[$sub]-}
  [ "$rule" = '*' ] && return 0
  [[ "$rule" == *" $target "* || "$rule" == *" $header "* ]]
}

failures=0
declare -A reported=()
# One line per quoted include of every file: "path:line:header".
while IFS=: read -r rel line header; do
  sub=${rel#src/}
  sub=${sub%%/*}
  if [ -z "${allowed[$sub]+set}" ]; then
    if [ -z "${reported[$sub]+set}" ]; then
      echo "src/$sub: subsystem '$sub' has no row in the layering table of HACKING.md"
      reported[$sub]=1
      failures=$((failures + 1))
    fi
  elif [[ "$header" != */* ]]; then
    echo "$rel:$line: #include \"$header\" must name its folder (\"$sub/$header\")"
    failures=$((failures + 1))
  elif ! may_include "$sub" "$header"; then
    echo "$rel:$line: $sub may not include \"$header\" (see Layering in HACKING.md)"
    failures=$((failures + 1))
  fi
done < <(cd "$root" && find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
         xargs -0 -r awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                            h = $0; sub(/^[^"]*"/, "", h); sub(/".*/, "", h)
                            print FILENAME ":" FNR ":" h }')

if [ $failures -ne 0 ]; then
  echo "check_includes: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check_includes: every include under src/ keeps the layering"

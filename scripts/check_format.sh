#!/usr/bin/env bash
# check_format.sh -- fails when a C++ file under src/, tools/, tests/ or bench/ is not laid out
# as .clang-format says (clang-format --dry-run); prints each file that drifts.
#
# Usage: scripts/check_format.sh [ROOT]   (ROOT defaults to the repository)
# TEMPORARY: the files named in scripts/format_pending.txt were written before the layout was
# checked and are skipped until the whole tree is formatted once; then the list goes away.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"
pending_file=scripts/format_pending.txt
# Without the layout file clang-format would quietly hold the files to a style of its own.
[ -f .clang-format ] || { echo "check_format: no .clang-format in $root" >&2; exit 1; }

declare -A pending=()
if [ -f "$pending_file" ]; then
  while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] || pending[$line]=1
  done <"$pending_file"
fi

drifting=0
skipped=0
while IFS= read -r file; do
  if [ -n "${pending[$file]:-}" ]; then
    skipped=$((skipped + 1))
    continue
  fi
  if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "check_format: $file is not laid out as .clang-format says (clang-format -i $file)"
    drifting=$((drifting + 1))
  fi
done < <(for d in src tools tests bench; do [ ! -d "$d" ] || find "$d" -name '*.cpp' -o -name '*.h'; done | sort)

[ $skipped -eq 0 ] || echo "check_format: $skipped files still to format are skipped ($pending_file)"
[ $drifting -eq 0 ]

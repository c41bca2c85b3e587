#!/usr/bin/env bash
# check_format.sh -- fails when a C++ file under src/, tools/, tests/ or bench/ is not laid out
# as .clang-format says (clang-format --dry-run); prints each file that drifts.
#
# Usage: scripts/check_format.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"
# Without the layout file clang-format would quietly hold the files to a style of its own.
[ -f .clang-format ] || { echo "check_format: no .clang-format in $root" >&2; exit 1; }

drifting=0
while IFS= read -r file; do
  if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "check_format: $file is not laid out as .clang-format says (clang-format -i $file)"
    drifting=$((drifting + 1))
  fi
done < <(for d in src tools tests bench; do [ ! -d "$d" ] || find "$d" -name '*.cpp' -o -name '*.h'; done | sort)

[ $drifting -eq 0 ]

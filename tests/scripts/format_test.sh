#!/usr/bin/env bash
# format_test.sh -- the layout check passes on the source tree, refuses a file that drifts
# from .clang-format and names it, and refuses a tree without the layout file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check_format.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$root" >/dev/null || { echo "FAIL: the source tree drifts from its own layout"; exit 1; }

laid_out='// a.cpp -- laid out as the layout file says.
int twice(int n)
{
    if (n > 0)
        return 2 * n;
    return 0;
}'
drifting='// b.cpp -- not laid out.
int twice(int n) {
  if (n > 0) return 2*n;
  return 0;
}'

# name | the text planted as src/x.cpp | expect: pass or refuse
cases=(
  "a file laid out|laid_out|pass"
  "a file that drifts|drifting|refuse"
)

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name text_name expect <<<"$entry"
  text=${!text_name}
  rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/src" "$scratch/tree/scripts"
  cp "$root/.clang-format" "$scratch/tree/"
  printf '%s\n' "$text" >"$scratch/tree/src/x.cpp"
  if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then got=pass; else got=refuse; fi
  if [ "$got" != "$expect" ]; then
    echo "FAIL: $name: expected $expect, got $got"; cat "$scratch/out"; failed=1
  elif [ "$got" = refuse ] && ! grep -q "src/x.cpp" "$scratch/out"; then
    echo "FAIL: $name: the refusal does not name src/x.cpp"; cat "$scratch/out"; failed=1
  fi
done

rm -f "$scratch/tree/.clang-format"
printf '%s\n' "$laid_out" >"$scratch/tree/src/x.cpp"
if "$check" "$scratch/tree" >/dev/null 2>&1; then
  echo "FAIL: a tree without .clang-format passed"; failed=1
fi

[ $failed -eq 0 ] && echo "format: all cases behave"
exit $failed

#!/usr/bin/env bash
# check_includes.sh -- fails when a file under src/ includes a header across a seam that the
# layering table in HACKING.md does not allow, when two folders include each other (or a
# longer ring of folders does), and when two modules (a .h/.cpp pair) include each other, or
# a longer ring of them does. The table and its short list of exceptions are read from
# HACKING.md itself, so the document and the check cannot drift apart.
#
# Usage: scripts/check_includes.sh [ROOT]   (ROOT defaults to the repository)
# Prints one line per forbidden include and one block per loop, and exits 1 if there is any.
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
table_file="$root/HACKING.md"
layering=$(sed -n '/^## Layering/,/^## [^L]/p' "$table_file")

# The rows of the table: "| `sub` | what |".
declare -A allowed=()
while IFS= read -r row; do
  sub=$(sed -n 's/^| *`\([a-z]*\)` *|.*/\1/p' <<<"$row")
  [ -n "$sub" ] || continue
  rule=$(cut -d'|' -f3 <<<"$row")
  allowed[$sub]=" $( (grep -o '`[a-z_/.]*`' <<<"$rule" || true) | tr -d '`' | tr '\n' ' ')"
done <<<"$layering"

if [ ${#allowed[@]} -eq 0 ]; then
  echo "check_includes: no layering table under '## Layering' in $table_file" >&2
  exit 1
fi

# The exceptions: the bullets under the "### Exceptions" heading, each one or more clauses
# "`folder/file.cpp`, ... → `folder/a.h`, ...: why" parted by ";". Each names includes the
# check lets through and leaves out when it looks for loops. Kept as " file>header " words.
exceptions=" $(sed -n '/^### Exceptions/,/^##/p' <<<"$layering" | awk '
  /^- / { if (bullet != "") print bullet; bullet = substr($0, 3); next }
  /^  / && bullet != "" { bullet = bullet " " $0; next }
  { if (bullet != "") print bullet; bullet = "" }
  END { if (bullet != "") print bullet }' | while IFS= read -r bullet; do
    IFS=';' read -ra clauses <<<"$bullet"
    for clause in "${clauses[@]}"; do
      [[ "$clause" == *→* ]] || continue
      rest=${clause#*→}
      for file in $(grep -o '`[a-z_/.]*`' <<<"${clause%%→*}" | tr -d '`'); do
        for header in $(grep -o '`[a-z_/.]*`' <<<"${rest%%:*}" | tr -d '`'); do
          printf '%s>%s ' "$file" "$header"
        done
      done
    done
  done)"

# May a file of subsystem $1 include header $2 (written "folder/name.h")?
may_include() {
  local sub=$1 header=$2 target=${2%%/*}
  [ "$target" = "$sub" ] && return 0
  local rule=${allowed[$sub]-}
  [[ "$rule" == *" $target "* || "$rule" == *" $header "* ]]
}

failures=0
declare -A reported=() used=()
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# One line per quoted include of every file: "path:line:header".
while IFS=: read -r rel line header; do
  file=${rel#src/}
  sub=${file%%/*}
  if [ -z "${allowed[$sub]+set}" ]; then
    if [ -z "${reported[$sub]+set}" ]; then
      echo "src/$sub: subsystem '$sub' has no row in the layering table of HACKING.md"
      reported[$sub]=1
      failures=$((failures + 1))
    fi
    continue
  fi
  if [[ "$header" != */* ]]; then
    echo "$rel:$line: #include \"$header\" must name its folder (\"$sub/$header\")"
    failures=$((failures + 1))
    continue
  fi
  if [[ "$exceptions" == *" $file>$header "* ]]; then
    used["$file>$header"]=1
    continue
  fi
  if ! may_include "$sub" "$header"; then
    echo "$rel:$line: $sub may not include \"$header\" (see Layering in HACKING.md)"
    failures=$((failures + 1))
  fi
  # The edges the loops are looked for in: between folders, and between modules.
  from=${file%.*}
  to=${header%.*}
  [ "$from" = "$to" ] || printf 'module\t%s\t%s\t%s:%s includes "%s"\n' "$from" "$to" "$rel" "$line" "$header" >>"$edges"
  [ "$sub" = "${header%%/*}" ] || printf 'folder\t%s\t%s\t%s:%s includes "%s"\n' "$sub" "${header%%/*}" "$rel" "$line" "$header" >>"$edges"
done < <(cd "$root" && find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
         xargs -0 -r awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                            h = $0; sub(/^[^"]*"/, "", h); sub(/".*/, "", h)
                            print FILENAME ":" FNR ":" h }')

for e in $exceptions; do
  if [ -z "${used[$e]+set}" ]; then
    echo "HACKING.md: the exception ${e%%>*} → ${e#*>} is no include any more: delete it"
    failures=$((failures + 1))
  fi
done

# The rings of each kind: Tarjan's strongly connected components of the include graph; each
# component of more than one member is printed with the includes that tie it.
loops=$(sort -u "$edges" | awk -F'\t' '
  function visit(v,   i, w) {
    order[v] = low[v] = ++count; stack[++depth] = v; on_stack[v] = 1
    for (i = 1; i <= degree[v]; i++) {
      w = next_of[v, i]
      if (!(w in order)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
      else if (on_stack[w] && order[w] < low[v]) low[v] = order[w]
    }
    if (low[v] == order[v]) {
      rings++
      do { w = stack[depth--]; on_stack[w] = 0; ring_of[w] = rings; size[rings]++ } while (w != v)
    }
  }
  {
    key = $1 SUBSEP $2 SUBSEP $3
    if (!(key in seen)) { seen[key] = 1; degree[$1 SUBSEP $2]++; next_of[$1 SUBSEP $2, degree[$1 SUBSEP $2]] = $1 SUBSEP $3 }
    evidence[NR] = $0; node[$1 SUBSEP $2] = 1; node[$1 SUBSEP $3] = 1
  }
  END {
    for (v in node) if (!(v in order)) visit(v)
    for (r = 1; r <= rings; r++) {
      if (size[r] < 2) continue
      members = ""
      for (v in ring_of) if (ring_of[v] == r) { split(v, p, SUBSEP); kind = p[1]; members = members " " p[2] }
      print (kind == "folder" ? "folders" : "modules") " that include each other:" members
      for (n = 1; n <= NR; n++) {
        split(evidence[n], f, "\t")
        if (ring_of[f[1] SUBSEP f[2]] == r && ring_of[f[1] SUBSEP f[3]] == r) print "  " f[4]
      }
    }
  }')
if [ -n "$loops" ]; then
  echo "$loops"
  failures=$((failures + $(grep -c 'that include each other' <<<"$loops")))
fi

if [ $failures -ne 0 ]; then
  echo "check_includes: $failures fault(s) in the layering" >&2
  exit 1
fi
echo "check_includes: every include under src/ keeps the layering, and nothing includes itself round a loop"

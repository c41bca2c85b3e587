#!/usr/bin/env bash
# startup_bench.sh -- how long the program takes to start and to end, and how much memory it
# holds: the probe of bench/startup_probe.cpp run several times, medians printed; beside
# each start, bench/map_watch.cpp on a connection of its own, made before the probe is
# started, tells when the X server mapped the window.
# Usage: bench/startup_bench.sh [BUILD_DIR [RUNS]] (default build, 15 runs). Uses DISPLAY
# when set, else starts a virtual X server of its own. Figures, not a test: it never fails
# on a slow run.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
probe="$build/bench/gemlorn_startup_probe"
watch="$build/bench/gemlorn_map_watch"
game="$build/game"
for p in "$probe" "$watch"; do
  [ -x "$p" ] || { echo "no $p: build with -DGEMLORN_BENCHMARKS=ON" >&2; exit 2; }
done

if [ -z "${DISPLAY:-}" ]; then
  . "$(dirname "$0")/../scripts/xvfb.sh"
  start_xvfb 90
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
fi

out=$(mktemp)
trap 'rm -f "$out"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
# One run first, not counted: the files come into the page cache.
"$probe" "$game" -nosound >/dev/null
for _ in $(seq "$runs"); do
  # The watcher says "ready" once the server reports maps to it, and then the time of the
  # first map; a start whose window was never seen counts 0 and is left out.
  exec 3< <(exec "$watch" 10)
  read -r _ <&3
  # The clock is read by the shell itself just before it becomes the probe.
  (printf 'exec %s\n' "${EPOCHREALTIME/[,.]/}000"; exec "$probe" "$game" -nosound) >>"$out"
  read -r seen <&3 || seen="server_mapped 0"
  exec 3<&-
  echo "$seen" >>"$out"
done

python3 - "$out" <<'PY'
import statistics, sys
runs, run = [], {}
for line in open(sys.argv[1]):
    key, value = line.split()
    run[key] = int(value)
    if key == "server_mapped":
        runs.append(run)
        run = {}
def median(f):
    values = [f(r) for r in runs]
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")
ms = lambda a, b: lambda r: (r[b] - r[a]) / 1e6
print(f"medians of {len(runs)} runs (milliseconds unless marked)")
for name, f in [
    ("exec to main", ms("exec", "main")),
    ("gm_init", ms("main", "init_done")),
    ("gm_init, processor time", lambda r: r["init_cpu"] / 1e6),
    ("exec to mapped window, X server", lambda r: ms("exec", "server_mapped")(r) if r["server_mapped"] else None),
    ("exec to mapped window, in probe", ms("exec", "mapped")),
    ("exec to first display mode set", ms("exec", "mode_set")),
    ("gm_exit", ms("exit_start", "exit_done")),
    ("gm_exit, processor time", lambda r: r["exit_cpu"] / 1e6),
]:
    print(f"  {name:32} {median(f):8.1f}")
print(f"  {'peak resident memory (KiB)':32} {median(lambda r: r['peak_rss_kib']):8.0f}")
PY

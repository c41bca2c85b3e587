#!/usr/bin/env bash
# soak.sh [MINUTES] -- builds the game with address and undefined-behaviour checks and plays
# it with random keys for MINUTES (default 2) in an X server of its own, restarting it
# whenever it ends. Fails on a sanitizer report, a crash, a hang or a leak at exit. Prints
# its seed first; GEMLORN_SOAK_SEED=N plays the same keys again. The same build holds the
# unit tests, which the test command runs there once more under the same checks.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-2}

[ -n "${GEMLORN_SOAK_SKIP_DEPS:-}" ] || scripts/deps.sh test

# The sanitizers make the unit tests several times slower: a longer limit for each.
cmake -S . -B build-soak -DGEMLORN_SOAK=ON -DGEMLORN_TESTS=ON -DGEMLORN_BENCHMARKS=OFF \
  -DGEMLORN_UNIT_TIMEOUT=60 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-soak -j"$(nproc)" >/dev/null

. scripts/xvfb.sh
start_xvfb 120
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
python3 tests/soak/soak_driver.py build-soak/game "$minutes"

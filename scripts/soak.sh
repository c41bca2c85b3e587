#!/usr/bin/env bash
# soak.sh [MINUTES] -- builds the game with address and undefined-behaviour checks and plays
# it with random keys for MINUTES (default 2) in an X server of its own, restarting it
# whenever it ends. Fails on a sanitizer report, a crash, a hang or a leak at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-2}

[ -n "${GEMLORN_SOAK_SKIP_DEPS:-}" ] || scripts/deps.sh test

cmake -S . -B build-soak -DGEMLORN_SOAK=ON -DGEMLORN_TESTS=OFF -DGEMLORN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-soak -j"$(nproc)" >/dev/null

. scripts/xvfb.sh
start_xvfb 120
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
python3 tests/soak/soak_driver.py build-soak/game "$minutes"

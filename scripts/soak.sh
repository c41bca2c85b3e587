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

display=120
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display}" ] && break
  sleep 0.1
done
DISPLAY=":$display" python3 tests/soak/soak_driver.py build-soak/game "$minutes"

#!/usr/bin/env bash
# play.sh -- installs what the game needs, builds it into build/game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake -S . -B build -DGEMLORN_TESTS=OFF -DGEMLORN_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/game/gemlorn "$@"

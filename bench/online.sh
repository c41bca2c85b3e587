#!/usr/bin/env bash
# online.sh -- the figures of an online game on this machine: the input delay the host chose,
# the round trip it measured over 127.0.0.1, and the share of a CPU each side used while two
# real programs (each in an X server of its own) played a Battle Last Out to its end.
# Usage: bench/online.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
GAME_DIR=$build/game exec bash "$root/tests/e2e/online_test.sh" figures

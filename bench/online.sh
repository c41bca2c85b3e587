#!/usr/bin/env bash
# online.sh -- the figures of an online game on this machine: the input delay the host chose,
# the round trip it measured over 127.0.0.1, and the share of a CPU each side used while two
# real programs (each in an X server of its own) played a Battle Last Out to its end.
# With tests/net/relay.py in the tree, the same again through it (10 % lost, 100 ms late give
# or take 30, some repeated and reordered).
# Usage: bench/online.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
echo "over 127.0.0.1:"
RELAY= GAME_DIR=$build/game bash "$root/tests/e2e/online_test.sh" figures
relay=${RELAY:-$root/tests/net/relay.py}
if [ -f "$relay" ]; then
  echo "through the relay:"
  GAME_DIR=$build/game RELAY=$relay bash "$root/tests/e2e/online_test.sh" figures
fi

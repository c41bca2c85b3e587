#!/usr/bin/env bash
# screenshots.sh [FOLDER] -- plays the built game under a virtual X server and saves the
# README's pictures (default docs/): the menus, a one-player and a two-player game, every
# shipped theme and a score table. Build first (scripts/play.sh or scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-docs}")
[ -x build/game/gemlorn ] || { echo "build the game first" >&2; exit 1; }
GAME_DIR=$PWD/build/game PICTURES=$folder bash tests/e2e/player_test.sh pictures
ls "$folder"

#!/usr/bin/env bash
# deps.sh -- installs the Debian packages the game needs ("play") or the tests need too
# ("test"). Quick when everything is there: apt-get runs only for missing packages.
set -euo pipefail

play_packages=(g++ make cmake pkg-config liballegro4-dev libasound2-dev libxmp-dev libpng-dev libenet-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth x11-utils xdotool python3 python3-pil time
               desktop-file-utils appstream man-db dpkg-dev
               clang libclang-rt-14-dev clang-format tesseract-ocr sox libx11-dev)

want=("${play_packages[@]}")
if [ "${1:-play}" = test ]; then
  want+=("${test_packages[@]}")
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

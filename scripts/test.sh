#!/usr/bin/env bash
# test.sh -- installs what the tests need, checks the layering of the includes, builds
# everything, and runs the whole suite: the unit tests, the end-to-end tests under an X
# server of its own, the mutants, and a short fuzz run of every file reader. Exits non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${GEMLORN_FUZZ_SECONDS:-20}

scripts/deps.sh test

# The layering of the includes (table in HACKING.md) and the layout of the sources
# (.clang-format) first: they need no build.
scripts/check_includes.sh
scripts/check_format.sh

cmake -S . -B build -DGEMLORN_TESTS=ON -DGEMLORN_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"

# One virtual display for every test that opens a window.
. scripts/xvfb.sh
start_xvfb 90
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT

status=0
if ! (cd build && ctest --output-on-failure -j"$jobs"); then
  # Dozens of X servers and games at once can load a small machine until one of them turns a
  # connection away; a test that fails again alone, one at a time, is a real failure.
  echo "Running the failed tests again, one at a time:"
  (cd build && ctest --rerun-failed --output-on-failure) || status=1
fi

# Every one-line fault of the mutants' table must make some test fail; they use the same
# build and X server.
scripts/mutants.sh build || status=1

# Random play under the address and undefined-behaviour checks.
GEMLORN_SOAK_SKIP_DEPS=1 scripts/soak.sh "${GEMLORN_SOAK_MINUTES:-2}" || status=1

if [ -f tests/fuzz/run_fuzzers.sh ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGEMLORN_FUZZ=ON -DGEMLORN_TESTS=OFF \
    -DGEMLORN_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs"
  bash tests/fuzz/run_fuzzers.sh "$root/build-fuzz" "$root/build/game" "$fuzz_seconds" || status=1
fi

if [ $status -eq 0 ]; then echo "All tests passed."; else echo "Some tests FAILED."; fi
exit $status

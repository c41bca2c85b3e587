#!/usr/bin/env bash
# test.sh -- installs what the tests need, checks the layering of the includes, builds
# everything, and runs the whole suite: the unit tests, the end-to-end tests under an X
# server of its own, the mutants, the soak, the unit tests again under the sanitizers, and a
# short fuzz run of every file reader. Ends with the tests that passed only when run again
# (also in build/flaky.txt). Exits non-zero on any failure.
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
# The whole suite; a test that fails is run again alone, one at a time, and fails the
# command when it fails again. One that passes then is listed at the end of the command and
# in build/flaky.txt: a second try is no reason to pass over the first failure.
rm -f build/first_run.xml build/rerun.xml
if ! (cd build && ctest --output-on-failure -j"$jobs" --output-junit first_run.xml); then
  echo "Running the failed tests again, one at a time:"
  (cd build && ctest --rerun-failed --output-on-failure --output-junit rerun.xml) || status=1
fi

# Every one-line fault of the mutants' table must make some test fail; they use the same
# build and X server.
scripts/mutants.sh build || status=1

# Random play under the address and undefined-behaviour checks.
GEMLORN_SOAK_SKIP_DEPS=1 scripts/soak.sh "${GEMLORN_SOAK_MINUTES:-2}" || status=1

# The unit tests once more, in the soak's build under the same checks: a read out of bounds
# or an undefined operation that the plain build passes by luck fails here.
echo "The unit tests under the address and undefined-behaviour checks:"
(cd build-soak && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest -L unit -j"$jobs" --output-on-failure) || status=1

if [ -f tests/fuzz/run_fuzzers.sh ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGEMLORN_FUZZ=ON -DGEMLORN_TESTS=OFF \
    -DGEMLORN_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs"
  bash tests/fuzz/run_fuzzers.sh "$root/build-fuzz" "$root/build/game" "$fuzz_seconds" || status=1
fi

python3 scripts/flaky_report.py build/first_run.xml build/rerun.xml build/flaky.txt || status=1
if [ $status -eq 0 ]; then echo "All tests passed."; else echo "Some tests FAILED."; fi
exit $status

#!/usr/bin/env bash
# Builds the module, the library, the tests and the tools with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san/ and runs every test there. Undefined behaviour
# ends the process; any leak fails the test that leaked (none needs suppressing).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
export CCACHE_BASEDIR="$here"
cmake -S "$here" -B "$here/build-san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON \
  -DKORVANE_BENCH=OFF
cmake --build "$here/build-san"
# One report of JUCE's own is let through; tools/asan-suppressions.txt says why.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:suppressions=$here/tools/asan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The editor fuzz tests run twenty times their short run here (under a minute each).
export KORVANE_EDITOR_FUZZ_SCALE="${KORVANE_EDITOR_FUZZ_SCALE:-20}"
cd "$here/build-san"
ctest --output-on-failure -j "$(nproc)"

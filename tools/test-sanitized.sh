#!/usr/bin/env bash
# Builds the module, the library, the tests and the tools with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san/ and runs every test there. Undefined behaviour
# ends the process; leaks are reported except those listed in tools/lsan-suppressions.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
export CCACHE_BASEDIR="$here"
cmake -S "$here" -B "$here/build-san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON \
  -DKORVANE_BENCH=OFF
cmake --build "$here/build-san"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tools/lsan-suppressions.txt:print_suppressions=0"
cd "$here/build-san"
ctest --output-on-failure -j "$(nproc)"

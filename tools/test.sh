#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, host-level tests through the built
# .vst3 (the editor under an Xvfb the tests start), and short fuzz runs of the state restore and
# the editor.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
export CCACHE_BASEDIR="$here"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$here/build"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)"

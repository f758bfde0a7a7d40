#!/usr/bin/env bash
# Installs what is needed, builds KORVANE and installs the .vst3 into ~/.vst3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/setup.sh"
export CCACHE_BASEDIR="$here"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$here/build" --target Korvane_VST3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/KORVANE.vst3"
cp -R "$here/build/plug-in/Korvane_artefacts/Release/VST3/KORVANE.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/KORVANE.vst3"

#!/usr/bin/env bash
# The module carries its own Lua and libresample and shows hosts nothing but its VST3 entry points.
set -euo pipefail
so="$1/Contents/x86_64-linux/KORVANE.so"
[ -f "$so" ] || { echo "no module at $so"; exit 1; }

if ldd "$so" | grep -E -i 'lua|resample'; then
  echo "FAIL: the module links a shared Lua or libresample"; exit 1
fi

exports="$(nm -D --defined-only "$so" | awk '{ print $3 }' | sort | tr '\n' ' ')"
if [ "$exports" != "GetPluginFactory ModuleEntry ModuleExit " ]; then
  echo "FAIL: the module exports: $exports"; exit 1
fi

if nm -D --undefined-only "$so" | grep -E ' (lua|luaL|luaopen|resample)_'; then
  echo "FAIL: the module leaves Lua or libresample symbols for the host to resolve"; exit 1
fi
echo "module is self-contained: exports $exports"

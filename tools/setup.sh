#!/usr/bin/env bash
# Installs what building and testing KORVANE needs on Debian bookworm, and fetches the
# Lua and libresample sources that are compiled into the module (into third_party/, ignored by git).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev ccache
          juce-modules-source juce-modules-source-data dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi

src="$here/third_party"
mkdir -p "$src"
if [ ! -f "$src/lua/src/lapi.c" ] || [ ! -f "$src/libresample/src/resample.c" ]; then
  apt_dir="$src/.apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  uri="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' | grep -v security | grep debian | head -n 1)"
  [ -n "$uri" ] || uri="http://deb.debian.org/debian"
  cat > "$apt_dir/parts/src.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists")
  apt-get "${opts[@]}" update -qq > /dev/null
  ( cd "$apt_dir" && apt-get "${opts[@]}" source --download-only lua5.3 > /dev/null 2>&1 )
  # The packaging tarball of libresample is not served; the original tarball is all the build needs.
  ( cd "$apt_dir" && apt-get "${opts[@]}" source --download-only libresample > /dev/null 2>&1 || true )
  rm -rf "$src/lua" "$src/libresample"
  mkdir -p "$src/lua" "$src/libresample"
  tar -xzf "$(ls "$apt_dir"/lua5.3_*.orig.tar.gz | head -n 1)" -C "$src/lua" --strip-components=1
  tar -xzf "$(ls "$apt_dir"/libresample_*.orig.tar.gz | head -n 1)" -C "$src/libresample" --strip-components=1
fi
echo "setup: dependencies ready"

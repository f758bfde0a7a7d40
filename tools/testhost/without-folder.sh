#!/usr/bin/env bash
# without-folder.sh FOLDER COMMAND [ARG ...]
# Runs COMMAND with FOLDER looking empty: an empty tmpfs is mounted over it in a mount
# namespace of COMMAND's own, so nothing else on the machine (parallel tests included) sees
# the change and nothing is left behind. Root mounts directly; anyone else through a user
# namespace in which they are root. Exits with COMMAND's status.
set -euo pipefail
[ "$#" -gt 1 ] || { echo "usage: $0 FOLDER COMMAND [ARG ...]" >&2; exit 2; }
[ -d "$1" ] || { echo "without-folder.sh: $1 is not a folder" >&2; exit 2; }
as_root=()
[ "$(id -u)" = 0 ] || as_root=(--map-root-user)
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare "${as_root[@]}" --mount --propagation private \
  sh -c 'mount -t tmpfs -o size=1m,mode=0755 korvane-hidden "$0" && exec "$@"' "$1" "${@:2}"

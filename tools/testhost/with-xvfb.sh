#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARG ...]
# Runs COMMAND under a private Xvfb (1920x1080, 24 bits, no TCP) on a display number Xvfb
# picks itself among the free ones, so parallel runs never share or fight over a display,
# with HOME pointed at a fresh temporary folder (the editor's settings land there). Xvfb and
# the folder are gone when this script ends, however COMMAND ends; Xvfb also dies with this
# script if the script itself is killed. Exits with COMMAND's status.
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: $0 COMMAND [ARG ...]" >&2; exit 2; }
command -v Xvfb > /dev/null || { echo "with-xvfb.sh: Xvfb is not installed (tools/setup.sh installs it)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/korvane-xvfb.XXXXXX")"
mkdir "$work/home"
xvfb_pid=""
child_pid=""
cleanup() {
  if [ -n "$child_pid" ]; then kill -TERM "$child_pid" 2> /dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Xvfb writes the display number it took to -displayfd once it accepts connections.
# setpriv ends it with this script even when the script gets no chance to clean up.
deathsig=()
if setpriv --help 2> /dev/null | grep -q pdeathsig; then deathsig=(setpriv --pdeathsig KILL); fi
"${deathsig[@]}" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
  3> "$work/display" > "$work/xvfb.log" 2>&1 < /dev/null &
xvfb_pid=$!

for _ in $(seq 1 200); do
  if [ -s "$work/display" ] && grep -q '^[0-9][0-9]*$' "$work/display"; then break; fi
  if ! kill -0 "$xvfb_pid" 2> /dev/null; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1
  fi
  sleep 0.05
done
[ -s "$work/display" ] || { echo "with-xvfb.sh: Xvfb gave no display number within 10 s" >&2; exit 1; }

export DISPLAY=":$(head -n 1 "$work/display")"
export HOME="$work/home"
unset XAUTHORITY
# In the background so that a TERM to this script is handled at once, passed on to COMMAND
# by the cleanup; COMMAND keeps this script's standard input.
"$@" <&0 &
child_pid=$!
status=0
wait "$child_pid" || status=$?
child_pid=""
exit "$status"

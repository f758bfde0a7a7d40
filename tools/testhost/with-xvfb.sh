#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARG ...]
# Runs COMMAND under a private Xvfb (1920x1080, 24 bits, no TCP) on a free display number
# from 100 up, so parallel runs never share or fight over a display, with HOME pointed at a fresh temporary folder (the editor's settings land there). Xvfb and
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

# A display number of our own, never :0: JUCE connects to :0 when DISPLAY is unset, so any
# test without a display running beside this one would attach to this server and die with it.
# The number is free when neither its socket nor its lock file exists; Xvfb claims it with its
# lock file and exits when another server won the race, and then the next number is tried.
# Xvfb writes the number to -displayfd once it accepts connections. setpriv ends Xvfb with
# this script even when the script gets no chance to clean up.
deathsig=()
if setpriv --help 2> /dev/null | grep -q pdeathsig; then deathsig=(setpriv --pdeathsig KILL); fi

# Starts Xvfb on :$1; succeeds once it serves, fails when it exits first or after 30 s.
start_xvfb() {
  : > "$work/display"
  "${deathsig[@]}" Xvfb ":$1" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
    3> "$work/display" > "$work/xvfb.log" 2>&1 < /dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 600); do
    if grep -q '^[0-9][0-9]*$' "$work/display" 2> /dev/null; then return 0; fi
    if ! kill -0 "$xvfb_pid" 2> /dev/null; then
      wait "$xvfb_pid" 2> /dev/null || true
      xvfb_pid=""
      return 1
    fi
    sleep 0.05
  done
  return 1
}

number=$((100 + $$ % 800))
started=""
for _ in $(seq 1 50); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ] && start_xvfb "$number"; then
    started=yes
    break
  fi
  [ -z "$xvfb_pid" ] || { echo "with-xvfb.sh: Xvfb on :$number did not serve within 30 s" >&2; exit 1; }
  number=$((number + 1 > 999 ? 100 : number + 1))
done
if [ -z "$started" ]; then
  echo "with-xvfb.sh: no Xvfb could be started:" >&2; cat "$work/xvfb.log" >&2 2> /dev/null; exit 1
fi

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

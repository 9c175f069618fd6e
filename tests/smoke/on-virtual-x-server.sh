#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and stops the server after
# it; the command's exit status is the script's.
#   on-virtual-x-server.sh COMMAND [ARG...]
#
# The server picks its display number itself (-displayfd) and tells it once
# it is ready: xvfb-run -a guesses a free number from the lock files before
# it starts the server, and two runs started together (CTest's parallel
# smoke tests, or the test runs of several people on one machine) can guess
# the same one, and one of them then finds no server.
#
# The server's screen is 1600 x 1200 in 24 bits (xvfb-run's is 640 x 480 in
# 8 bits: too small and too few colours for the main window), or the size
# ZUVIEW_X_SCREEN gives as WIDTHxHEIGHT (a test of the window on a screen of
# its own size). The wait for it allows 30 s times ZUVIEW_TEST_TIME_FACTOR.
#
# The server does not reset when its last client goes (-noreset): a command
# that closes its connection and opens a new one (a test of two runs of the
# program) would otherwise meet the server while it resets, and be refused.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

place="$(mktemp -d)"
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$place"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$place/display"
screen="${ZUVIEW_X_SCREEN:-1600x1200}"
if ! [[ "$screen" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]]; then
  echo "$0: ZUVIEW_X_SCREEN is WIDTHxHEIGHT, not '$screen'" >&2
  exit 2
fi
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$place/display" >"$place/server.log" 2>&1 &
server=$!
# The number comes on one line once the server takes connections; the pipe
# ends without one when the server could not start.
display=""
read -r -t "$((30 * ${ZUVIEW_TEST_TIME_FACTOR:-1}))" display <"$place/display" || true
if [ -z "$display" ]; then
  echo "$0: the virtual X server did not start:" >&2
  cat "$place/server.log" >&2
  exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"

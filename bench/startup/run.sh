#!/usr/bin/env bash
# Runs the start-up benchmark on a virtual X screen of its own: the game and
# a minimal Qt window started in turn, each to its first window mapped.
# usage: bench/startup/run.sh [build folder] [starts of each]
set -u
build=${1:-build/default}
runs=${2:-10}
fail() { echo "FAILED: $*"; exit 1; }
source "$(dirname "$0")/../../tests/support/x_session.sh"
need_x_tools
trap stop_x EXIT
keep_bus_lookup=1
start_x
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$(mktemp -d)
echo "== a bare X server, no session bus =="
"$build/bench/startup/bench_startup" "$build/disc/VINDO/vindrel" \
  "$build/bench/startup/bench_minimal_window" "$runs"
status=$?
if [ $status -eq 0 ] && command -v dbus-run-session >/dev/null 2>&1; then
  echo "== inside a session bus, as a desktop session has one =="
  dbus-run-session -- "$build/bench/startup/bench_startup" "$build/disc/VINDO/vindrel" \
    "$build/bench/startup/bench_minimal_window" "$runs" 2>/dev/null
  status=$?
fi
rm -rf "$XDG_DATA_HOME"
exit $status

#!/usr/bin/env bash
# Runs the benchmarks of the real path on a virtual X screen of their own:
# the start-up of the game to its first window beside a minimal Qt window,
# the game harness (frames, timers, CPU, loads) on the direct path, and its
# frames again on the fallback through Qt, with and without Qt's own shared
# memory. Not run by CTest.
#
# usage: bench/run_benchmarks.sh [build folder]   (default: build/default)
# Prints "SKIPPED: ..." and exits 0 where Xvfb is not installed.
set -u

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
build=$(cd "$build" && pwd)
game_dir=$build/disc/VINDO

fail() {
  echo "FAILED: $*"
  exit 1
}
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/setup.sh installs it)"
  exit 0
fi
source "$here/../tests/support/x_session.sh"

data_home=$(mktemp -d)
cleanup() {
  stop_x
  wait 2>/dev/null
  rm -rf "$data_home"
}
trap cleanup EXIT

keep_bus_lookup=1
start_x
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data_home"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== start-up to the first window beside a minimal Qt window, memory =="
echo "(a bare X server, no session bus: both programs' accessibility tries to start one)"
"$build/bench/startup/bench_startup" "$game_dir/vindrel" \
  "$build/bench/startup/bench_minimal_window" || fail "bench_startup"
rm -rf "${data_home:?}"/*
if command -v dbus-run-session >/dev/null 2>&1; then
  echo "== the same inside a session bus, as a desktop session has one =="
  dbus-run-session -- "$build/bench/startup/bench_startup" "$game_dir/vindrel" \
    "$build/bench/startup/bench_minimal_window" 2>/dev/null || fail "bench_startup in a session bus"
  rm -rf "${data_home:?}"/*
fi

echo "== the game on the direct path (shared memory) =="
"$build/bench/engine/bench_game" "$game_dir" || fail "bench_game"
echo "== frames on the fallback: Qt's painting into the shown window =="
VD_NO_DIRECT_PRESENT=1 "$build/bench/engine/bench_game" "$game_dir" --frames-only ||
  fail "bench_game on Qt's painting"
echo "== frames on the fallback without any shared memory (Qt's too: a remote display) =="
QT_XCB_NO_MITSHM=1 VD_NO_DIRECT_PRESENT=1 "$build/bench/engine/bench_game" "$game_dir" \
  --frames-only || fail "bench_game without shared memory"

echo "== one frame, Google Benchmark =="
"$build/bench/engine/bench_engine" --benchmark_min_time=0.5 || fail "bench_engine"
echo "== a save over a small and a huge old file =="
"$build/bench/files/bench_files" || fail "bench_files"
echo "machine: load $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Runs the start-up benchmark on a virtual X screen of its own.
# usage: bench/startup/run.sh [build folder] [runs]
set -u
build=${1:-build/default}
runs=${2:-10}
fail() { echo "FAILED: $*"; exit 1; }
source "$(dirname "$0")/../../tests/support/x_session.sh"
need_x_tools
trap stop_x EXIT
start_x
export XDG_DATA_HOME=$(mktemp -d)
"$build/bench/startup/bench_title_startup" "$runs"
status=$?
rm -rf "$XDG_DATA_HOME"
exit $status

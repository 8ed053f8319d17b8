#!/usr/bin/env bash
# Runs the direct-presentation screen test on a virtual X screen of its own:
# boxes that put their frames straight onto the server must show exactly the
# part of their stores they stand for.
#
# usage: e2e_direct_screen.sh <test program>
# Exits 77 (skipped) when Xvfb is not installed or the server has no shared
# memory extension.
set -u

program=$1
source "$(dirname "$0")/../support/x_session.sh"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (scripts/setup.sh installs it)"
  exit 77
fi
fail() {
  echo "FAILED: $*"
  exit 1
}
trap stop_x EXIT
start_x
"$program"

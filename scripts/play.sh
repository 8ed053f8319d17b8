#!/usr/bin/env bash
# Installs what is missing, builds the programs and their data files (not the
# tests: scripts/test.sh builds those), and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset play
exec build/default/disc/VINDO/vindrel "$@"

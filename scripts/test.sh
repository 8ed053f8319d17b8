#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds, and runs every test:
# once in the normal build and once under AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
for preset in default asan; do
  echo "=== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "=== test: $preset"
  ctest --preset "$preset"
done

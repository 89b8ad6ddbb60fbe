#!/usr/bin/env bash
# Sets up, builds and runs every test: scripts/test.sh [default|debug|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)"
# The browser build and its tests in headless Chromium, once, beside the optimised build.
if [ "$preset" = default ]; then
  bash scripts/web.sh test
fi

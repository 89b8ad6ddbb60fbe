#!/usr/bin/env bash
# The browser build: barong.html (+ .js, .wasm) in build/web/.
#   bash scripts/web.sh            build
#   bash scripts/web.sh serve [P]  serve build/web on http://127.0.0.1:P/ (default 8080)
#   bash scripts/web.sh test       build, then the browser tests in headless Chromium
#   bash scripts/web.sh bench      build, then the first frame on a throttled phone and a
#                                  played minute's frame times
#   bash scripts/web.sh shots      build, then retake docs/screenshots/web_*.png
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build/web

need_npm() {
  # emscripten's optimiser wants acorn, which Debian's emscripten expects node to find;
  # the browser tests want playwright-core. Both come from the lock file.
  if [ ! -d node_modules/acorn ] || [ ! -d node_modules/playwright-core ] ||
    [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error >&2
  fi
  export NODE_PATH=$ROOT/node_modules
}

have_tools() {
  command -v emcmake >/dev/null && command -v npm >/dev/null
}

build() {
  if ! have_tools; then
    echo "web: emscripten or npm is missing (bash scripts/setup.sh installs them)" >&2
    exit 1
  fi
  need_npm
  # The folder is outside build/web so the served tree holds only the page.
  emcmake cmake -S platform/web -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBARONG_WEB_OUT="$OUT" >/dev/null
  cmake --build build/web-obj -j"${JOBS:-4}"
  # The icons are drawn by the game's own art code, built for this machine.
  [ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
  cmake --build --preset default --target barong-icon -j"${JOBS:-4}" >/dev/null
  build/default/barong-icon "$OUT"
  node platform/web/finish.mjs "$OUT"
  for f in barong.wasm barong.js; do
    printf 'web: %-12s %8d bytes, %8d gzip, %8d brotli\n' "$f" "$(stat -c %s "$OUT/$f")" \
      "$(stat -c %s "$OUT/$f.gz")" "$(stat -c %s "$OUT/$f.br")"
  done
}

case "${1:-build}" in
  build) build ;;
  serve)
    [ -f "$OUT/barong.html" ] || build
    exec node tests/web/serve.mjs "$OUT" "${2:-8080}"
    ;;
  test)
    if ! have_tools; then
      echo "web tests skipped: emscripten or npm is missing (bash scripts/setup.sh installs them)"
      exit 0
    fi
    build
    need_npm
    node --test tests/web/
    ;;
  bench)
    build
    need_npm
    node tests/web/first_frame.mjs
    node tests/web/bench.mjs
    ;;
  shots)
    build
    need_npm
    node tests/web/shots.mjs
    ;;
  *)
    echo "usage: bash scripts/web.sh [build | serve [PORT] | test | bench | shots]" >&2
    exit 2
    ;;
esac

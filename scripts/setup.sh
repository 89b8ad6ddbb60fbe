#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with.
# Quick and silent when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libsdl2-dev libgles-dev libegl-dev libgl-dev libgl1-mesa-dri mesa-utils
  libfontconfig-dev fonts-dejavu-core
  xvfb xauth xdotool clang-format
  clang-14 libclang-rt-14-dev
  emscripten chromium nodejs
)
# The browser build's tools come from npm (scripts/web.sh); some nodejs builds bring npm.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages; run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

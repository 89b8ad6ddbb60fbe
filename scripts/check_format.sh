#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format (Debian's, version 14)
# makes of it. Fix with: clang-format -i FILE. Exits 77 (skipped) without clang-format.
set -u
cd "$(dirname "$0")/.."
cf=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$cf" ]; then
  echo "format: clang-format is not installed; not checked (scripts/setup.sh installs it)"
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format: not a git checkout, so no list of tracked sources; not checked"
  exit 77
fi
version=$("$cf" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
[ "$version" = 14 ] || echo "format: clang-format $version, not 14: its output may differ"
bad=$(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp' |
  xargs -0 -r -n 40 -P 2 "$cf" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*/\1/p' |
  sort -u)
if [ -n "$bad" ]; then
  echo "format: these differ from clang-format's layout (clang-format -i FILE):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "format: ok"

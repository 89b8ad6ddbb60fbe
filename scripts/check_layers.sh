#!/usr/bin/env bash
# Dependencies point one way: apps -> platform, content -> game -> engine. The runtime
# names no game concept and no window system.
set -u
cd "$(dirname "$0")/.."
fail=0
check() {  # folder, forbidden include pattern, why
  hits=$(grep -rnE "#include [<\"]($2)" "$1" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "layering: $1 must not include $3:"
    echo "$hits"
    fail=1
  fi
}
check engine 'game/|content/|platform/|apps/|SDL|GL/|GLES|EGL/' "game, content, platform or window-system headers"
check game 'content/|platform/|apps/|SDL|GL/|GLES|EGL/' "content, platform or window-system headers"
check content 'platform/|apps/|SDL|GL/|GLES|EGL/' "platform or window-system headers"
[ "$fail" -eq 0 ] && echo "layering: ok"
exit "$fail"

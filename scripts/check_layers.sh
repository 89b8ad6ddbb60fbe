#!/usr/bin/env bash
# Dependencies point one way:
#   apps -> autopilot -> game -> engine;  apps -> content -> game;  autopilot, apps -> platform
#   -> engine. The runtime names no game concept and no window system; the platform is the
# runtime's devices and knows nothing of the game; what plays the game from outside
# (autopilot/) sits above the game and beside the platform, on no backend of its own.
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
window='SDL|GL/|GLES|EGL/|emscripten'
check engine "game/|content/|platform/|autopilot/|apps/|$window" "game, content, platform, autopilot or window-system headers"
check game "content/|platform/|autopilot/|apps/|$window" "content, platform, autopilot or window-system headers"
check content "platform/|autopilot/|apps/|$window" "platform, autopilot or window-system headers"
check platform "game/|content/|autopilot/|apps/" "game, content, autopilot or app headers"
check autopilot "content/|apps/|platform/sdl/|platform/web/|$window" \
  "content, app, backend or window-system headers"
# The top of the house: the programs, and the tests and benchmarks that may reach any layer.
top='apps tests bench'
# A new folder of sources must be given its place above.
for d in $(git ls-files | grep -E '\.(cpp|h|c)$' | cut -d/ -f1 | sort -u); do
  case " engine game content platform autopilot $top " in
    *" $d "*) ;;
    *) echo "layering: $d/ holds sources but has no rule in scripts/check_layers.sh"; fail=1 ;;
  esac
done
[ "$fail" -eq 0 ] && echo "layering: ok"
exit "$fail"

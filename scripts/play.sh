#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs the simulator with the
# autopilot from the splash screen on and prints the run's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
bin=build/default
if [ -x "$bin/barong" ]; then
  set +e
  "$bin/barong" "$@"
  rc=$?
  set -e
  [ "$rc" -ne 3 ] && exit "$rc"
  echo "play: no display; running the simulator instead" >&2
fi
# A fresh profile each time (the simulator's own temporary folder): the whole flow from
# the splash, the menu and the story on.
exec "$bin/barong-sim" --autoplay

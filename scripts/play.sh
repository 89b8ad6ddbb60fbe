#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs the simulator on the
# gameplay scene with the autopilot and prints the run's summary.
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
exec "$bin/barong-sim" --scene 3 --pref tutorial=6 --pref story=1i --autoplay --seconds 120

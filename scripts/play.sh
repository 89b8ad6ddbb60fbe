#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs the simulator on the
# gameplay scene with the autopilot and prints the run's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
bin=build/default
# Until the menus and the tutorial arena exist, a run starts on the street with the
# tutorial marked done (the saved gong count and volumes are kept).
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--scene 3 --pref tutorial=6)
if [ -x "$bin/barong" ]; then
  set +e
  "$bin/barong" "${args[@]}"
  rc=$?
  set -e
  [ "$rc" -ne 3 ] && exit "$rc"
  echo "play: no display; running the simulator instead" >&2
fi
exec "$bin/barong-sim" --scene 3 --pref tutorial=6 --pref story=1i --autoplay

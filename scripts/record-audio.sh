#!/usr/bin/env bash
# Records what the game window sends to the sound device through a whole played game
# (menu, run, the Celuluk's fight, the win) with SDL's disk audio driver, under an Xvfb
# of its own, and reports what is in the recording (build/default/bench/barong_audio_report):
# each clip started, found in the recording by its own samples, and its level; the music
# pieces' lengths; samples at full scale (must be 0). Exit 1 when any sample clipped.
#
#   scripts/record-audio.sh [--seed N] [--start-distance D] [--out DIR] [--max-seconds S] [--lose]
#
# --lose: a run nobody steers instead (one tap to start it), to its loss.
set -u
cd "$(dirname "$0")/.."
seed=7 start=250 out=build/audio-recording max=600 lose=
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --start-distance) start=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --max-seconds) max=$2; shift 2 ;;
    --lose) lose=1; shift ;;
    *) echo "record-audio: unknown option $1" >&2; exit 2 ;;
  esac
done
game=build/default/barong report=build/default/bench/barong_audio_report
for f in "$game" "$report"; do
  [ -x "$f" ] || { echo "record-audio: build first ($f is missing)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "record-audio: needs Xvfb" >&2; exit 2; }
mkdir -p "$out"
rm -rf "$out/prefs" && mkdir -p "$out/prefs"

exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 640x1040x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "record-audio: Xvfb would not start" >&2; exit 3; }

if [ -n "$lose" ]; then
  # Straight into a run, tapped once to start and never steered: he runs into what
  # comes until the lives are gone.
  printf '1.0 down 270 480\n1.1 up\n' >"$out/tap.txt"
  play=(--scene 3 --pref tutorial=6 --input "$out/tap.txt")
  ending=lose
else
  # The menu first, then the story, the tutorial and a run from --start-distance to the
  # Celuluk, all played by the autopilot.
  play=(--autoplay --start-distance "$start")
  ending=win
fi
DISPLAY=":$(cat "$out/display")" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/recording.f32" \
  "$game" --prefs-dir "$out/prefs" --seed "$seed" "${play[@]}" --log-level debug \
  2>"$out/game.log" >/dev/null &
game_pid=$!
won=
for _ in $(seq "$max"); do
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || break
  if [ -z "$won" ] && grep -q "audio: '$ending' starts" "$out/game.log"; then won=$SECONDS; fi
  # A few seconds past the end, for its sound and the music after it.
  if [ -n "$won" ] && [ $((SECONDS - won)) -ge 6 ]; then break; fi
done
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=
[ -n "$won" ] || echo "record-audio: no $ending within $max s; reporting what was recorded" >&2
"$report" "$out/recording.f32" "$out/game.log" --rate 44100 --channels 2
